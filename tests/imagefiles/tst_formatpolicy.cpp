// The one list of readable types, and everything that must agree with it.
#include <QtTest>


#include "formatpolicy.h"
#include "imageengine.h"
#include "vipsapi.h"

class FormatPolicyTest : public QObject
{
    Q_OBJECT

private slots:
    void desktopEntryNamesEveryReadableType();
    void suffixesAreLowerCaseOnceEach();
    void everyEngineLoaderExists();
};

// File managers offer the program for the MIME types its desktop entry lists.
void FormatPolicyTest::desktopEntryNamesEveryReadableType()
{
    QFile entry(QStringLiteral(FENNICK_DESKTOP_ENTRY));
    QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    const QStringList mimeLines = lines.filter(QRegularExpression(QStringLiteral("^MimeType=")));
    QCOMPARE(mimeLines.size(), 1);
    QStringList listed = mimeLines.first().mid(int(qstrlen("MimeType="))).split(QLatin1Char(';'));
    listed.removeAll(QString());
    QCOMPARE(listed, readableMimeTypes());
}

void FormatPolicyTest::suffixesAreLowerCaseOnceEach()
{
    const QStringList suffixes = readableFileSuffixes();
    QCOMPARE(suffixes.mid(0, 2), (QStringList{"jpg", "jpeg"}));
    QCOMPARE(QSet<QString>(suffixes.begin(), suffixes.end()).size(), suffixes.size());
    for (const QString &suffix : suffixes)
        QCOMPARE(suffix, suffix.toLower());
}

// A misspelt loader would leave its format to Qt, which refuses it.
void FormatPolicyTest::everyEngineLoaderExists()
{
    QVERIFY(ensureImageEngine());
    loadModulesFor(QByteArray("\0\0\0\0ftyp", 8));
    loadModulesFor(QByteArray("\xff\x0a", 2));
    for (const ReadableType &type : readableTypes()) {
        if (type.reader == Reader::Engine)
            QVERIFY2(g_type_from_name(type.readerName.constData()) != 0, type.readerName.constData());
    }
}

QTEST_MAIN(FormatPolicyTest)
#include "tst_formatpolicy.moc"
