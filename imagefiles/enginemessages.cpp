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

void logEngineMessage(const gchar *, GLogLevelFlags level, const gchar *message, gpointer)
{
    if (level & (G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG))
        qCDebug(lcImageFiles).noquote() << "engine:" << QString::fromUtf8(message).trimmed();
    else
        qCInfo(lcImageFiles).noquote() << "engine:" << QString::fromUtf8(message).trimmed();
}

} // namespace

void logEngineWarnings()
{
    // Criticals and errors are the engine's own faults, not a file's: GLib still
    // reports those itself.
    const auto levels = GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO
                                       | G_LOG_LEVEL_DEBUG);
    g_log_set_handler("VIPS", levels, logEngineMessage, nullptr);
}
