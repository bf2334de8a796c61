#include "enginemessages.h"

#include <QStringList>

#include <algorithm>

#include "vipsapi.h"

#include "tilelosswatch.h"

Q_LOGGING_CATEGORY(lcImageFiles, "fennick.imagefiles", QtWarningMsg)

QString loggedEngineError(const vips::VError &error, const QString &subject)
{
    vips_error_clear();
    const QString text = QString::fromUtf8(error.what()).trimmed();
    qCInfo(lcImageFiles).noquote() << subject + QStringLiteral(":") << text;
    return text;
}

void reportEngineError(const vips::VError &error, const QString &subject, QString *engineText)
{
    const QString text = loggedEngineError(error, subject);
    if (engineText)
        *engineText = text;
}

bool warnsOnlyOfHarmlessData(const QString &engineText)
{
    // libjpeg's words, as its loader passes them on.
    static const QStringList harmless = {QStringLiteral("extraneous bytes before marker"),
                                         QStringLiteral("JPEG: Warning: "),
                                         QStringLiteral("Invalid SOS parameters for sequential JPEG")};
    const auto isHarmless = [](const QString &line) {
        return std::any_of(harmless.begin(), harmless.end(), [&](const QString &words) { return line.contains(words); });
    };
    int warnings = 0;
    for (const QString &line : engineText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The source's own note that the stopped read cannot go back, beside the warning.
        if (line.startsWith(QLatin1String("source: bad seek")))
            continue;
        if (!isHarmless(line))
            return false;
        ++warnings;
    }
    return warnings > 0;
}

namespace {

void logEngineMessage(const gchar *, GLogLevelFlags, const gchar *message, gpointer)
{
#ifdef FENNICK_VIPS_LOSES_TILE_ERRORS
    countIfTileLost(message);
#endif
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
