/*
 * These tests check named mutexes and the choice of the folder for runtime files, using real
 * processes and real file system entries. Forked children compete for a mutex and report back,
 * either as a one-byte answer over a socket pair or as an exit code. Cases that need a mutex held
 * elsewhere keep a child alive, while one-shot children show what a newcomer would be told. The
 * test cases share one runtime folder object, renewed before each case, and build their files and
 * links inside it.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <string>

#include "platform/runtime/NamedMutex.h"
#include "platform/runtime/RuntimeFolder.h"
#include "platform/runtime/UniqueFd.h"
#include "tests/support/PrivateRuntimeDir.h"

namespace {

// A forked process that takes the mutex and holds it until it is killed (or this process
// ends, which closes its end of the line).
class THolder {
 public:
  // Returns only after the child has answered, so the mutex is already taken, or refused, when
  // Owns() is asked. If the socket pair or the fork fails, owns_ stays false.
  explicit THolder(const std::string& name) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    line_.Reset(ends[0]);
    TUniqueFd theirs(ends[1]);
    pid_ = fork();
    if (pid_ == 0) {
      // The child must drop its copy of the parent's end. Otherwise it would keep its own line
      // open, and the read below would never see the end of file when the parent goes away.
      line_.Reset();
      bool existed = false;
      auto mutex = TNamedMutex::CreateOwned(name, existed);
      const char answer = mutex && mutex->Owned() ? 'y' : 'n';
      char byte;
      if (write(theirs.Get(), &answer, 1) == 1) {
        // Nothing is ever sent to the child, so this read blocks, keeping the mutex held, until
        // the parent's end closes.
        while (read(theirs.Get(), &byte, 1) > 0) {
        }
      }
      // _exit skips the exit handlers and static destructors the child inherited from the test
      // program.
      _exit(0);
    }
    // With the parent's copy closed, a child that dies before answering makes the read below
    // return 0 instead of blocking forever.
    theirs.Reset();
    char answer = 0;
    owns_ = pid_ > 0 && read(line_.Get(), &answer, 1) == 1 && answer == 'y';
  }
  ~THolder() { Kill(); }
  THolder(const THolder&) = delete;
  THolder& operator=(const THolder&) = delete;

  bool Owns() const { return owns_; }
  void Kill() {
    // Makes a second call harmless, such as the destructor after an explicit Kill(). It also keeps
    // -1 away from kill(), which would signal every process this user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Waiting reaps the child and makes sure it has ended, so a caller can expect the mutex to be
    // free once Kill() returns.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool owns_ = false;
  TUniqueFd line_;
};

// Exit codes of the one-shot child. CreateOwnedInChild adds -1 for a child that could not be
// started or did not exit normally, which matches none of these.
enum TChildResult { ChildOwned = 0, ChildToldExists = 1, ChildFailed = 2 };

// What CreateOwned gives in another process that ends at once.
int CreateOwnedInChild(const std::string& name) {
  const pid_t pid = fork();
  if (pid == 0) {
    bool existed = false;
    auto mutex = TNamedMutex::CreateOwned(name, existed);
    _exit(!mutex ? ChildFailed : existed ? ChildToldExists : ChildOwned);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Uses lstat, so a link is reported as itself and not as its target. A missing entry gives 0,
// which differs from the modes expected here. The mask keeps the setuid, setgid and sticky bits,
// so a stray one also fails a comparison.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  if (lstat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

}  // namespace

class TestNamedMutex : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test function and again before each data row, so entries made by
  // one row don't meet the next.
  void init() { QVERIFY(runtime_.Renew()); }

  void fileName_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("plain") << QByteArray("Tarnwicktarnwick.OneInstance.Default")
                           << QByteArray("Tarnwicktarnwick.OneInstance.Default");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("slash") << QByteArray("a/b") << QByteArray("a%2Fb");
    QTest::newRow("slashes at both ends") << QByteArray("//x/") << QByteArray("%2F%2Fx%2F");
    QTest::newRow("percent") << QByteArray("100%") << QByteArray("100%25");
    // Escaping the percent sign keeps names apart: "a/b" becomes "a%2Fb", so the literal name
    // "a%2Fb" has to become "a%252Fb".
    QTest::newRow("encoded slash stays apart from a slash")
        << QByteArray("a%2Fb") << QByteArray("a%252Fb");
    // Catches escaping in the wrong order: replacing the slash first and the percent signs second
    // would turn "%/" into "%25%252F".
    QTest::newRow("percent before slash") << QByteArray("%/") << QByteArray("%25%2F");
    QTest::newRow("backslash and dots kept") << QByteArray("..\\a.") << QByteArray("..\\a.");
    QTest::newRow("UTF-8 bytes kept") << QByteArray("caf\xc3\xa9") << QByteArray("caf\xc3\xa9");
  }
  void fileName() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, file);
    QCOMPARE(QByteArray::fromStdString(MutexFileName(name.toStdString())), file);
  }

  void secondOwnerIsToldItExists() {
    const std::string name = "Check/CriticalSection";
    THolder holder(name);
    QVERIFY(holder.Owns());

    bool existed = false;
    auto mutex = TNamedMutex::CreateOwned(name, existed);
    QVERIFY(mutex);
    QVERIFY(existed);
    QVERIFY(!mutex->Owned());

    // Another name is not affected.
    auto other = TNamedMutex::CreateOwned("Check/Default", existed);
    QVERIFY(other && other->Owned());
    // existed was true from the call above, so this also shows that CreateOwned writes false
    // rather than leaving the variable alone.
    QVERIFY(!existed);
  }

  void waitZeroTimesOutUntilHolderIsKilled() {
    const std::string name = "Instance.Default";
    THolder holder(name);
    QVERIFY(holder.Owns());

    auto mutex = TNamedMutex::Open(name);
    QVERIFY(mutex);
    QVERIFY(!mutex->Owned());
    QCOMPARE(mutex->WaitZero(), TNamedMutex::TWait::Timeout);
    QVERIFY(!mutex->Owned());

    holder.Kill();
    // The holder had no chance to release anything, so its death alone must free the mutex.
    QCOMPARE(mutex->WaitZero(), TNamedMutex::TWait::Acquired);
    QVERIFY(mutex->Owned());
    QCOMPARE(CreateOwnedInChild(name), int(ChildToldExists));
  }

  void givingUpLetsAnotherProcessTakeIt_data() {
    QTest::addColumn<bool>("release");
    QTest::newRow("release") << true;
    QTest::newRow("destroy") << false;
  }
  void givingUpLetsAnotherProcessTakeIt() {
    QFETCH(bool, release);
    const std::string name = "Instance.Default";
    // Starts as true so that the check below proves CreateOwned cleared it.
    bool existed = true;
    auto mutex = TNamedMutex::CreateOwned(name, existed);
    QVERIFY(mutex && mutex->Owned());
    QVERIFY(!existed);
    QCOMPARE(CreateOwnedInChild(name), int(ChildToldExists));

    if (release) {
      mutex->Release();
      QVERIFY(!mutex->Owned());
    } else {
      mutex.reset();
    }
    // This child's ownership ends with its process, which lets the WaitZero below succeed.
    QCOMPARE(CreateOwnedInChild(name), int(ChildOwned));
    // A released mutex object can be taken again. In the "destroy" row the pointer is null by now,
    // hence the condition.
    if (release) QCOMPARE(mutex->WaitZero(), TNamedMutex::TWait::Acquired);
  }

  void lockFileIsPrivateAndStays() {
    const QString file = runtime_.FilePath("a%2Fb%25c");
    bool existed = false;
    auto mutex = TNamedMutex::CreateOwned("a/b%c", existed);
    QVERIFY(mutex && mutex->Owned());
    QCOMPARE(ModeOf(file), mode_t(0600));
    mutex.reset();
    QVERIFY(QFileInfo::exists(file));
    // Hidden and System widen the listing to dot files, FIFOs and broken links, so any extra
    // non-folder entry left beside the lock file would show up.
    QCOMPARE(QDir(runtime_.Path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
             QStringList{"a%2Fb%25c"});
  }

  void unusableLockFileIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a missing file") << "dangling link";
    QTest::newRow("link to a file") << "link";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
  }
  void unusableLockFileIsRefused() {
    QFETCH(QString, kind);
    const QByteArray lock = QFile::encodeName(runtime_.FilePath("m"));
    const QByteArray target = QFile::encodeName(runtime_.FilePath("target"));
    if (kind == "link") QVERIFY(QFile(QFile::decodeName(target)).open(QIODevice::WriteOnly));
    // Matches both link kinds, but only "link" had its target made above, so "dangling link"
    // points at nothing.
    if (kind.contains("link")) QCOMPARE(symlink(target.constData(), lock.constData()), 0);
    if (kind == "fifo") QCOMPARE(mkfifo(lock.constData(), 0600), 0);
    if (kind == "folder") QCOMPARE(mkdir(lock.constData(), 0700), 0);

    QVERIFY(!TNamedMutex::Open("m"));
    bool existed = true;
    QVERIFY(!TNamedMutex::CreateOwned("m", existed));
    QVERIFY(!existed);
    // Opening with O_CREAT through a dangling link would create the target, so its absence shows
    // the link was not followed.
    if (kind == "dangling link") QVERIFY(!QFileInfo::exists(QFile::decodeName(target)));
  }

  // The xdg and fallback columns name the kind of entry to set up. The expected column names the
  // folder that must be chosen, with an empty string for none. A "missing" fallback that is still
  // expected has to be created by the call.
  void runtimeFolder_data() {
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<bool>("otherUser");
    QTest::addColumn<QString>("expected");
    QTest::newRow("XDG folder") << "private"
                                << "missing" << false << "xdg";
    QTest::newRow("XDG with trailing slash") << "private/"
                                             << "missing" << false << "xdg";
    QTest::newRow("XDG a link to a folder") << "link"
                                            << "missing" << false << "xdg";
    QTest::newRow("XDG unset") << "unset"
                               << "missing" << false << "fallback";
    QTest::newRow("XDG empty") << "empty"
                               << "missing" << false << "fallback";
    QTest::newRow("XDG relative") << "relative"
                                  << "missing" << false << "fallback";
    QTest::newRow("XDG missing") << "missing"
                                 << "missing" << false << "fallback";
    QTest::newRow("XDG a file") << "file"
                                << "missing" << false << "fallback";
    QTest::newRow("XDG group-writable") << "group-writable"
                                        << "missing" << false << "fallback";
    QTest::newRow("XDG writable by others") << "others-writable"
                                            << "missing" << false << "fallback";
    QTest::newRow("XDG and fallback of another user") << "private"
                                                      << "missing" << true << "";
    QTest::newRow("fallback existing") << "unset"
                                       << "private" << false << "fallback";
    QTest::newRow("fallback of another user") << "unset"
                                              << "private" << true << "";
    QTest::newRow("fallback group-writable") << "unset"
                                             << "group-writable" << false << "";
    QTest::newRow("fallback writable by others") << "unset"
                                                 << "others-writable" << false << "";
    // Stricter than the XDG case: a link is accepted there but refused at the fallback path.
    QTest::newRow("fallback a link to a folder") << "unset"
                                                 << "link" << false << "";
    QTest::newRow("fallback a file") << "unset"
                                     << "file" << false << "";
  }
  void runtimeFolder() {
    QFETCH(QString, xdg);
    QFETCH(QString, fallback);
    QFETCH(bool, otherUser);
    QFETCH(QString, expected);

    const QDir base(runtime_.Path());
    // The entries belong to the user running the test, so asking for the next uid makes them
    // another user's without needing extra rights.
    const uid_t uid = getuid() + (otherUser ? 1 : 0);
    const QString xdgPath = base.filePath("xdg");
    const QString parent = base.filePath("tmp");
    const QString fallbackPath = parent + "/tarnwick-" + QString::number(uid);
    QVERIFY(base.mkpath("tmp") && base.mkpath("target"));
    // The "relative" row gets a good private folder, so only the form of its path can be the
    // reason for refusing it.
    QVERIFY(Make(xdg.startsWith("private") || xdg == "relative" ? "private" : xdg, xdgPath));
    QVERIFY(Make(fallback, fallbackPath));

    QByteArray value = QFile::encodeName(xdgPath);
    if (xdg == "private/") value += '/';
    if (xdg == "empty") value.clear();
    if (xdg == "relative") value = "xdg";
    const QString cwd = QDir::currentPath();
    // From here the relative value "xdg" would resolve to that good folder, so code that accepted
    // relative paths would be caught.
    QVERIFY(QDir::setCurrent(base.path()));
    const auto folder = RuntimeFolderFor(xdg == "unset" ? nullptr : value.constData(),
                                         QFile::encodeName(parent).toStdString(), uid);
    // The working directory belongs to the whole process, so it is put back before the
    // comparisons, which return early on failure.
    QVERIFY(QDir::setCurrent(cwd));

    const QString got = folder ? QFile::decodeName(folder->c_str()) : QString();
    if (expected == "xdg") {
      // The expected path has no trailing slash even in the "private/" row, and for a link it is
      // the link's own path, not its target.
      QCOMPARE(got, xdgPath);
      QVERIFY(!QFileInfo::exists(fallbackPath));
    } else if (expected == "fallback") {
      QCOMPARE(got, fallbackPath);
      QCOMPARE(ModeOf(fallbackPath), mode_t(0700));
    } else {
      QCOMPARE(got, QString());
    }
  }

 private:
  // Makes one kind of entry at path: a folder of given permissions, a link to a private
  // folder, a file, or nothing.
  bool Make(const QString& kind, const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    const auto folder = [&](mode_t mode) {
      // mkdir applies the umask, so 0770 under umask 022 would end up as 0750. The chmod sets the
      // exact bits.
      return mkdir(p.constData(), 0700) == 0 && chmod(p.constData(), mode) == 0;
    };
    if (kind == "private") return folder(0700);
    if (kind == "group-writable") return folder(0770);
    // Only others may write: the group check alone lets it through.
    if (kind == "others-writable") return folder(0707);
    if (kind == "link") {
      return symlink(QFile::encodeName(runtime_.FilePath("target")).constData(), p.constData()) ==
             0;
    }
    if (kind == "file") return QFile(path).open(QIODevice::WriteOnly);
    // Kinds such as "missing", "unset" and "empty" leave the path absent, which counts as success.
    return true;
  }

  fixtures::PrivateRuntimeDir runtime_;
};

QTEST_APPLESS_MAIN(TestNamedMutex)
#include "test_namedmutex.moc"
