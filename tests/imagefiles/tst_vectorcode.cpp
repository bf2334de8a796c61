// The engine's vector code on many threads: liborc's compiles and frees are taken one
// at a time, so that scalings built and let go at once never corrupt its code memory,
// and the engine runs its plain code where they would not be; and what the program
// writes while liborc narrows the process's umask keeps the user's mode.
#include <QtTest>

#include <array>
#include <thread>

#include <sys/stat.h>
// liborc's headers have a member named emit, a word Qt's headers define away.
#undef emit
#include <orc/orc.h>

#include "atomicwrite.h"
#include "imageengine.h"
#include "vectorcode.h"
#include "vipsapi.h"
// After vips.h, which it needs.
#include <vips/vector.h>

class VectorCodeTest : public QObject
{
    Q_OBJECT

private slots:
    void engineRunsItsVectorCode();
    void compilesAndFreesOnManyThreads();
    void vectorCodeOffWhereTheLockIsNotReached();
    void writesKeepTheUsersModeWhileTheUmaskIsNarrowed();
};

// A real scaling's compile goes through the lock where liborc needs it.
void VectorCodeTest::engineRunsItsVectorCode()
{
    QVERIFY(ensureImageEngine());
    QVERIFY(vips_vector_isenabled());
    const quint64 before = vectorCodeCompilesLocked();
    QVERIFY(checkVectorCodeLock());
    if (vectorCodeNeedsLock())
        QVERIFY(vectorCodeCompilesLocked() > before);
    QVERIFY(vips_vector_isenabled());
}

// A build whose calls went past the lock, as one compiled against another liborc
// entry point would: the check at start finds no compile under the lock, and the
// engine runs its plain code.
void VectorCodeTest::vectorCodeOffWhereTheLockIsNotReached()
{
    if (!vectorCodeNeedsLock())
        QSKIP("this liborc takes its own lock: the program builds none");
    QVERIFY(ensureImageEngine());
    QVERIFY(vips_vector_isenabled());
    bypassVectorCodeLock(true);
    const bool kept = checkVectorCodeLock();
    bypassVectorCodeLock(false);
    const bool enabledAfter = vips_vector_isenabled();
    vips_vector_set_enabled(TRUE);
    QVERIFY(!kept);
    QVERIFY(!enabledAfter);
}

// Unserialised, eight threads doing this corrupt liborc's code memory within a few
// hundred programs: a crash, or a program that runs another's code.
void VectorCodeTest::compilesAndFreesOnManyThreads()
{
    QVERIFY(ensureImageEngine());
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 8; ++thread) {
        threads.emplace_back([&wrong] {
            for (int i = 0; i < 500; ++i) {
                const int added = i % 200;
                OrcProgram *program = orc_program_new_ds(2, 2);
                orc_program_add_constant(program, 2, added, "c1");
                orc_program_append_str(program, "addw", "d1", "s1", "c1");
                if (!ORC_COMPILE_RESULT_IS_SUCCESSFUL(orc_program_compile(program))) {
                    ++wrong;
                    orc_program_free(program);
                    continue;
                }
                std::array<qint16, 64> in, out;
                for (size_t k = 0; k < in.size(); ++k)
                    in[k] = qint16(k);
                OrcExecutor executor{};
                orc_executor_set_program(&executor, program);
                orc_executor_set_n(&executor, int(in.size()));
                orc_executor_set_array_str(&executor, "s1", in.data());
                orc_executor_set_array_str(&executor, "d1", out.data());
                orc_executor_run(&executor);
                for (size_t k = 0; k < in.size(); ++k)
                    wrong += out[k] != in[k] + added;
                orc_program_free(program);
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(wrong.load(), 0);
}

// liborc sets the umask to 066 while it makes the file of its code memory, then puts
// it back; a file or folder the program made meanwhile came out its owner's alone.
void VectorCodeTest::writesKeepTheUsersModeWhileTheUmaskIsNarrowed()
{
    const mode_t usual = ::umask(0);
    ::umask(usual);
    QTemporaryDir dir;
    std::atomic<bool> writing{true};
    std::thread narrowing([&] {
        while (writing) {
            ::umask(066);
            ::umask(usual);
        }
    });
    QStringList wrong;
    for (int i = 0; i < 200; ++i) {
        const QString file = dir.filePath(QStringLiteral("%1.jpg").arg(i));
        const QString folder = dir.filePath(QString::number(i));
        struct stat status;
        if (writeNewFileAtomically(file, "bytes") != NewFileResult::Written || ::stat(QFile::encodeName(file), &status) != 0
            || (status.st_mode & 0777) != (0666 & ~usual))
            wrong << file;
        if (makeNewFolder(QFile::encodeName(folder)) != 0 || ::stat(QFile::encodeName(folder), &status) != 0
            || (status.st_mode & 0777) != (0777 & ~usual))
            wrong << folder;
    }
    writing = false;
    narrowing.join();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(VectorCodeTest)
#include "tst_vectorcode.moc"
