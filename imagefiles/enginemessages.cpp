#include "enginemessages.h"

#include "vipsapi.h"

Q_LOGGING_CATEGORY(lcImageFiles, "fennick.imagefiles", QtWarningMsg)

QString loggedEngineError(const vips::VError &error, const QString &subject)
{
    vips_error_clear();
    const QString text = QString::fromUtf8(error.what()).trimmed();
    qCInfo(lcImageFiles).noquote() << subject + QStringLiteral(":") << text;
    return text;
}

namespace {

void logEngineMessage(const gchar *, GLogLevelFlags, const gchar *message, gpointer)
{
    qCInfo(lcImageFiles).noquote() << "engine:" << QString::fromUtf8(message).trimmed();
}

} // namespace

void logEngineWarnings()
{
    // Its notes for debugging (g_info, g_debug) stay with GLib, which drops them
    // unless G_MESSAGES_DEBUG asks; criticals and errors are the engine's own
    // faults, not a file's, and GLib still reports those itself.
    g_log_set_handler("VIPS", GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE), logEngineMessage, nullptr);
}
