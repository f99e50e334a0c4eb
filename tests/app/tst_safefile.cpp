#include "TestSupport.h"

#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>

// The one helper through which the panel and the simulator make their files, attacked as another
// local user would attack it: by planting links, chains of links and folders at the names it uses
// in a folder every user can write, and by filling the file system.
class tst_SafeFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void createNewNeverFollowsALink_data();
    void createNewNeverFollowsALink();
    void saveNewNeverReplacesOrFollows_data();
    void saveNewNeverReplacesOrFollows();
    void foldersAreCheckedBeforeUse_data();
    void foldersAreCheckedBeforeUse();
    void linksOnThePathAreFollowedOnlyWhereNobodyElseCanPlantThem_data();
    void linksOnThePathAreFollowedOnlyWhereNobodyElseCanPlantThem();
    void aFullFileSystemLeavesNoFile_data();
    void aFullFileSystemLeavesNoFile();
    void splitPath_data();
    void splitPath();
    void privateFolderPath_data();
    void privateFolderPath();

private:
    QString shared(const QString &name) const { return m_shared + QLatin1Char('/') + name; }
    // Opens the scratch sticky folder as the callers open theirs.
    SafeFile::Folder openShared();
    // The planted thing's target is untouched: the victim keeps its bytes, a missing target stays missing.
    void checkVictimUntouched();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_shared;       // sticky, writable by every user, as /tmp
    QString m_victim;       // a file elsewhere that a planted link points at
    QString m_missing;      // a path elsewhere that a planted link points at and that must stay missing
};

namespace {

const QByteArray Secret = "the victim's own bytes\n";

enum Plant { Nothing = -2, RegularFile = -1 };

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

QString plantedTarget(int plant, const QString &victim, const QString &missing)
{
    return plant == int(TestSupport::Planted::DanglingLink) ? missing : victim;
}

void addPlantRows(const char *prefix, const std::function<void(QTestData &)> &more)
{
    const struct {
        const char *name;
        int plant;
    } rows[] = {
        { "a single link to a missing file", int(TestSupport::Planted::DanglingLink) },
        { "a link to a file", int(TestSupport::Planted::LinkToFile) },
        { "a chain of 41 links", int(TestSupport::Planted::LinkChain) },
        { "a folder", int(TestSupport::Planted::Folder) },
    };
    for (const auto &row : rows) {
        QTestData &data = QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(prefix), QLatin1String(row.name))))
                << row.plant;
        more(data);
    }
}

} // namespace

void tst_SafeFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_shared = m_dir->filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(m_shared));
    QVERIFY(TestSupport::makeSticky(m_shared));
    QVERIFY(QDir().mkdir(m_dir->filePath(QStringLiteral("own"))));
    m_victim = m_dir->filePath(QStringLiteral("own/victim"));
    m_missing = m_dir->filePath(QStringLiteral("own/created-through-a-link"));
    QFile victim(m_victim);
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.write(Secret);
    victim.close();
    QVERIFY(victim.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

SafeFile::Folder tst_SafeFile::openShared()
{
    SafeFile::Folder folder;
    std::string why;
    if (!SafeFile::openFolder(QFile::encodeName(m_shared).toStdString(), SafeFile::Trust::Shared, false, &folder, &why))
        qWarning("%s", why.c_str());
    return folder;
}

void tst_SafeFile::checkVictimUntouched()
{
    QCOMPARE(readAll(m_victim), Secret);
    QCOMPARE(QFileInfo(m_victim).size(), qint64(Secret.size()));
    QVERIFY(!QFileInfo::exists(m_missing));
}

void tst_SafeFile::createNewNeverFollowsALink_data()
{
    QTest::addColumn<int>("plant");
    QTest::addColumn<bool>("remove");       // Existing::Remove (the capture's --force)
    QTest::addColumn<bool>("created");
    QTest::newRow("free name") << int(Nothing) << false << true;
    QTest::newRow("free name, remove") << int(Nothing) << true << true;
    QTest::newRow("an existing file") << int(RegularFile) << false << false;
    QTest::newRow("an existing file, remove") << int(RegularFile) << true << true;
    addPlantRows("", [](QTestData &d) { d << false << false; });
    addPlantRows("remove ", [](QTestData &d) { d << true << (d.dataTag() != QByteArray("remove a folder")); });
}

// Whatever is at the name, nothing is written through it; with Remove a link itself goes, never
// what it points to, and the file made is new.
void tst_SafeFile::createNewNeverFollowsALink()
{
    QFETCH(int, plant);
    QFETCH(bool, remove);
    QFETCH(bool, created);
    const QString name = shared(QStringLiteral("out.rec"));
    if (plant == RegularFile) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    } else if (plant != Nothing) {
        QVERIFY(TestSupport::plant(TestSupport::Planted(plant), name, plantedTarget(plant, m_victim, m_missing)));
    }
    const SafeFile::Folder folder = openShared();
    QVERIFY(folder.isOpen());
    std::string why;
    const int fd = SafeFile::createNew(folder, "out.rec", 0644,
                                       remove ? SafeFile::Existing::Remove : SafeFile::Existing::Refuse, &why);
    const int error = errno;
    if (fd >= 0) {
        QVERIFY(SafeFile::writeAll(fd, "new", 3, &why));
        ::close(fd);
    }
    QCOMPARE(fd >= 0, created);
    if (created) {
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(name).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(readAll(name), QByteArray("new"));
    } else {
        QCOMPARE(error, plant == int(TestSupport::Planted::Folder) && remove ? EISDIR : EEXIST);
        QVERIFY2(!why.empty(), "a refusal says why");
        if (plant != RegularFile && plant != int(TestSupport::Planted::Folder))
            QVERIFY(QFileInfo(name).isSymLink());   // the planted link stays as it was
    }
    checkVictimUntouched();
}

void tst_SafeFile::saveNewNeverReplacesOrFollows_data()
{
    QTest::addColumn<int>("plant");
    QTest::addColumn<bool>("atTemporaryName");
    QTest::newRow("free name") << int(Nothing) << false;
    QTest::newRow("an existing file") << int(RegularFile) << false;
    addPlantRows("final name: ", [](QTestData &d) { d << false; });
    addPlantRows("temporary name: ", [](QTestData &d) { d << true; });
}

// A picture is published under its name only where nothing is; what is planted at the final or
// the temporary name stays as it was, and nothing is left of the attempt.
void tst_SafeFile::saveNewNeverReplacesOrFollows()
{
    QFETCH(int, plant);
    QFETCH(bool, atTemporaryName);
    const QString name = QStringLiteral("shot.png");
    const QString plantedAt = shared(atTemporaryName ? QStringLiteral(".shot.png.part") : name);
    if (plant == RegularFile) {
        QFile f(plantedAt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    } else if (plant != Nothing) {
        QVERIFY(TestSupport::plant(TestSupport::Planted(plant), plantedAt, plantedTarget(plant, m_victim, m_missing)));
    }
    const QStringList before = QDir(m_shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    const SafeFile::Folder folder = openShared();
    QVERIFY(folder.isOpen());
    const QByteArray bytes(70000, 'p');
    std::string why;
    const SafeFile::Saved saved = SafeFile::saveNew(folder, "shot.png", bytes.constData(), bytes.size(), 0640, &why);
    const QStringList after = QDir(m_shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (plant == Nothing) {
        QCOMPARE(int(saved), int(SafeFile::Saved::Yes));
        QCOMPARE(readAll(shared(name)), bytes);
        QCOMPARE(after, QStringList { name });
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(shared(name)).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(int(st.st_mode & 0777 & ~0640), 0);
    } else {
        QCOMPARE(int(saved), int(SafeFile::Saved::NameTaken));
        QCOMPARE(after, before);
        if (plant == RegularFile)
            QCOMPARE(readAll(plantedAt), QByteArray("old"));
        else if (plant != int(TestSupport::Planted::Folder))
            QVERIFY(QFileInfo(plantedAt).isSymLink());
    }
    checkVictimUntouched();
}

void tst_SafeFile::foldersAreCheckedBeforeUse_data()
{
    QTest::addColumn<QString>("setup");     // what the folder "f" is before the open
    QTest::addColumn<int>("trust");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("opens");
    const int shared = int(SafeFile::Trust::Shared);
    const int own = int(SafeFile::Trust::Private);
    QTest::newRow("missing, made") << "missing" << own << true << true;
    QTest::newRow("missing, two levels, made") << "missing/deeper" << own << true << true;
    QTest::newRow("missing, not made") << "missing" << shared << false << false;
    QTest::newRow("sticky, shared") << "1777" << shared << false << true;
    QTest::newRow("sticky, private") << "1777" << own << false << false;
    QTest::newRow("everyone writes, not sticky") << "0777" << shared << false << false;
    QTest::newRow("group writes, shared") << "0770" << shared << false << true;
    QTest::newRow("group writes, private") << "0770" << own << true << false;
    QTest::newRow("own 0700, private") << "0700" << own << true << true;
    QTest::newRow("a link to a folder") << "link" << shared << false << false;
    QTest::newRow("a link to a folder, made") << "link" << own << true << false;
    QTest::newRow("a link to a folder, named with a slash") << "link/" << shared << false << false;
    QTest::newRow("a chain of links") << "chain" << shared << true << false;
    QTest::newRow("a file") << "file" << shared << true << false;
    QTest::newRow("another user's") << "other" << own << true << false;
    // Its owner could swap a file in it between its writing and its publishing.
    QTest::newRow("another user's, shared") << "other:0755" << shared << false << false;
    QTest::newRow("another user's, sticky, shared") << "other:1777" << shared << false << true;
}

// A link in the folder's place is refused (a folder is opened once, and every file relative to
// it); a folder others can write is refused unless it is sticky, and a private one must be the
// user's own and writable by nobody else. A missing folder is made 0700.
void tst_SafeFile::foldersAreCheckedBeforeUse()
{
    QFETCH(QString, setup);
    QFETCH(int, trust);
    QFETCH(bool, create);
    QFETCH(bool, opens);
    QString path = shared(QStringLiteral("f"));
    const QString elsewhere = m_dir->filePath(QStringLiteral("own"));
    const QByteArray p = QFile::encodeName(path);
    if (setup.startsWith(QLatin1String("missing"))) {
        path = shared(setup);
    } else if (setup.startsWith(QLatin1String("link"))) {
        QVERIFY(TestSupport::plant(TestSupport::Planted::LinkToFile, path, elsewhere));
        path += setup.mid(4);
    } else if (setup == QLatin1String("chain")) {
        QVERIFY(TestSupport::plant(TestSupport::Planted::LinkChain, path, elsewhere));
    } else if (setup == QLatin1String("file")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (setup.startsWith(QLatin1String("other"))) {
        QCOMPARE(::mkdir(p.constData(), 0700), 0);
        if (::chown(p.constData(), 65534, 65534) != 0)
            QSKIP("this test cannot give a folder to another user here");
        if (setup.contains(QLatin1Char(':')))
            QCOMPARE(::chmod(p.constData(), setup.section(QLatin1Char(':'), 1).toUInt(nullptr, 8)), 0);
    } else {
        QCOMPARE(::mkdir(p.constData(), 0700), 0);
        QCOMPARE(::chmod(p.constData(), setup.toUInt(nullptr, 8)), 0);
    }
    SafeFile::Folder folder;
    std::string why;
    QCOMPARE(SafeFile::openFolder(QFile::encodeName(path).toStdString(), SafeFile::Trust(trust), create, &folder, &why),
             opens);
    QCOMPARE(folder.isOpen(), opens);
    QVERIFY2(opens == why.empty(), why.c_str());
    if (opens && setup.startsWith(QLatin1String("missing"))) {
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0700);
    }
    // Nothing is made where the folder is refused; a link stays a link and what it points to is untouched.
    if (setup.startsWith(QLatin1String("link")) || setup == QLatin1String("chain"))
        QVERIFY(QFileInfo(shared(QStringLiteral("f"))).isSymLink());
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { QStringLiteral("victim") });
}

void tst_SafeFile::linksOnThePathAreFollowedOnlyWhereNobodyElseCanPlantThem_data()
{
    // Paths are relative to the scratch folder, which also holds "target", a folder of this user's
    // own, and "shared/planted", a link to it planted in the sticky folder. A target "%1/..." is
    // absolute (the scratch folder's path); "chain" plants a chain of 41 links to "target".
    QTest::addColumn<QString>("link");      // where a further link is planted ("" for none)
    QTest::addColumn<QString>("target");    // what it points to
    QTest::addColumn<QString>("path");      // the folder opened (made when missing)
    QTest::addColumn<bool>("existing");     // target/shots is there already
    QTest::addColumn<QString>("landsIn");   // the folder opened, through the links; "" when refused
    QTest::newRow("planted in a sticky folder") << "" << "" << "shared/planted/shots" << false << "";
    QTest::newRow("planted in a sticky folder, the folder there") << "" << "" << "shared/planted/shots" << true << "";
    QTest::newRow("planted in a sticky folder, absolute path") << "" << "" << "%1/shared/planted/shots" << true << "";
    QTest::newRow("a chain planted in a sticky folder") << "shared/chain" << "chain" << "shared/chain/shots" << true << "";
    QTest::newRow("planted in a folder its group can write")
            << "group/planted" << "%1/target" << "group/planted/shots" << false << "";
    QTest::newRow("own folder, absolute link") << "own/link" << "%1/target" << "own/link/shots" << false << "target/shots";
    QTest::newRow("own folder, relative link, the folder there")
            << "own/link" << "../target" << "own/link/shots" << true << "target/shots";
    QTest::newRow("own folder, link as the last component") << "own/link" << "../target" << "own/link" << false << "target";
    QTest::newRow("own folder, link through a planted one")
            << "own/link" << "../shared/planted" << "own/link/shots" << false << "";
}

// A link higher up the path is what another user plants in a folder they can write, above the
// folder's own name: it is refused, and nothing is made or written where it points. A link that
// only root or this user can have made (in a folder nobody else can write) is followed, and its
// target is walked by the same rule.
void tst_SafeFile::linksOnThePathAreFollowedOnlyWhereNobodyElseCanPlantThem()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QString, path);
    QFETCH(bool, existing);
    QFETCH(QString, landsIn);
    const QString root = m_dir->path();
    const auto in = [&root](const QString &text) { return text.contains(QLatin1String("%1")) ? text.arg(root) : text; };
    QCOMPARE(::chmod(QFile::encodeName(m_dir->filePath(QStringLiteral("own"))).constData(), 0755), 0);
    const QString victimFolder = m_dir->filePath(QStringLiteral("target"));
    QCOMPARE(::mkdir(QFile::encodeName(victimFolder).constData(), 0700), 0);
    if (existing)
        QVERIFY(QDir().mkdir(victimFolder + QStringLiteral("/shots")));
    QVERIFY(TestSupport::plant(TestSupport::Planted::LinkToFile, shared(QStringLiteral("planted")), victimFolder));
    QVERIFY(QDir().mkdir(m_dir->filePath(QStringLiteral("group"))));
    QCOMPARE(::chmod(QFile::encodeName(m_dir->filePath(QStringLiteral("group"))).constData(), 0770), 0);
    if (target == QLatin1String("chain"))
        QVERIFY(TestSupport::plant(TestSupport::Planted::LinkChain, m_dir->filePath(link), victimFolder));
    else if (!link.isEmpty())
        QCOMPARE(::symlink(QFile::encodeName(in(target)).constData(), QFile::encodeName(m_dir->filePath(link)).constData()), 0);
    const QStringList before = QDir(victimFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // Relative paths are walked from the working folder.
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root));
    SafeFile::Folder folder;
    std::string why;
    const bool opened = SafeFile::openFolder(QFile::encodeName(in(path)).toStdString(), SafeFile::Trust::Shared,
                                             true, &folder, &why);
    const int error = errno;
    QVERIFY(QDir::setCurrent(saved));
    QVERIFY2(opened == !landsIn.isEmpty(), why.c_str());
    if (landsIn.isEmpty()) {
        QCOMPARE(error, ELOOP);
        QVERIFY2(QString::fromStdString(why).contains(QLatin1String("symbolic link")), why.c_str());
        QCOMPARE(QDir(victimFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (existing)
            QVERIFY(QDir(victimFolder + QStringLiteral("/shots")).isEmpty());
        return;
    }
    // The descriptor is the folder the links lead to, and a file saved there lands in it.
    struct stat at {};
    struct stat expected {};
    QCOMPARE(::fstat(folder.fd(), &at), 0);
    QCOMPARE(::stat(QFile::encodeName(m_dir->filePath(landsIn)).constData(), &expected), 0);
    QCOMPARE(at.st_ino, expected.st_ino);
    QCOMPARE(at.st_dev, expected.st_dev);
    QCOMPARE(int(SafeFile::saveNew(folder, "shot.png", "png", 3, 0644, &why)), int(SafeFile::Saved::Yes));
    QCOMPARE(readAll(m_dir->filePath(landsIn + QStringLiteral("/shot.png"))), QByteArray("png"));
}

void tst_SafeFile::aFullFileSystemLeavesNoFile_data()
{
    QTest::addColumn<qint64>("free");
    QTest::newRow("full") << qint64(0);
    QTest::newRow("room for a part of the file") << qint64(16384);
}

// A file system that fills up on the way: the save fails, and neither the file nor its temporary
// file is left behind (a picture reported saved holds every byte).
void tst_SafeFile::aFullFileSystemLeavesNoFile()
{
    QFETCH(qint64, free);
    const QString small = m_dir->filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkdir(small));
    if (const QString why = TestSupport::mountTmpfs(small, 256 * 1024); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY(TestSupport::fillUp(small, free));
    SafeFile::Folder folder;
    std::string why;
    QVERIFY(SafeFile::openFolder(QFile::encodeName(small).toStdString(), SafeFile::Trust::Private, false, &folder, &why));
    const QByteArray bytes(64 * 1024, 'p');
    QCOMPARE(int(SafeFile::saveNew(folder, "shot.png", bytes.constData(), bytes.size(), 0644, &why)),
             int(SafeFile::Saved::Failed));
    QCOMPARE(QString::fromStdString(why), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    QCOMPARE(QDir(small).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList { QStringLiteral("filler") });
    folder = SafeFile::Folder();
    QCOMPARE(::umount(QFile::encodeName(small).constData()), 0);
}

void tst_SafeFile::splitPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("bare name") << "field.rec" << true << "." << "field.rec";
    QTest::newRow("relative") << "a/b/field.rec" << true << "a/b" << "field.rec";
    QTest::newRow("absolute") << "/tmp/field.rec" << true << "/tmp" << "field.rec";
    QTest::newRow("at the root") << "/field.rec" << true << "/" << "field.rec";
    QTest::newRow("empty") << "" << false << "" << "";
    QTest::newRow("a folder") << "/tmp/" << false << "" << "";
    QTest::newRow("dot") << "/tmp/." << false << "" << "";
    QTest::newRow("dot dot") << ".." << false << "" << "";
}

void tst_SafeFile::splitPath()
{
    QFETCH(QString, path);
    QFETCH(bool, ok);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    std::string f;
    std::string n;
    QCOMPARE(SafeFile::splitPath(path.toStdString(), &f, &n), ok);
    if (ok) {
        QCOMPARE(QString::fromStdString(f), folder);
        QCOMPARE(QString::fromStdString(n), name);
    }
}

void tst_SafeFile::privateFolderPath_data()
{
    const QString fallback = ::geteuid() == 0 ? QStringLiteral("/run/corvane")
                                              : QStringLiteral("/tmp/corvane-%1").arg(::geteuid());
    QTest::addColumn<QByteArray>("runtime");    // XDG_RUNTIME_DIR; null: unset
    QTest::addColumn<QString>("folder");
    QTest::newRow("runtime folder") << QByteArray("/run/user/1000") << "/run/user/1000/corvane";
    QTest::newRow("trailing slash") << QByteArray("/run/user/1000/") << "/run/user/1000/corvane";
    QTest::newRow("unset") << QByteArray() << fallback;
    QTest::newRow("empty") << QByteArray("") << fallback;
    QTest::newRow("relative") << QByteArray("run/user") << fallback;
}

void tst_SafeFile::privateFolderPath()
{
    QFETCH(QByteArray, runtime);
    QFETCH(QString, folder);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
    const QString path = QString::fromStdString(SafeFile::privateFolderPath());
    qputenv("XDG_RUNTIME_DIR", saved);
    QCOMPARE(path, folder);
}

CORVANE_TEST_MAIN_APPLESS(tst_SafeFile)
#include "tst_safefile.moc"
