/*
 * Checks three IpcTrust functions with tables of cases: how a segment's owner, creator and mode
 * become a verdict, how an owner setting is sorted into unset, id, name or invalid, and how one
 * setting's value is picked out of a text of NAME=value lines. Qt Test runs a _data method first,
 * then calls the method of the same name once per row. Values are streamed in the order of the
 * addColumn calls and fetched by column name, so a new column has to be added to the rows and the
 * QFETCH lines together. The cases are plain numbers and texts and share no state.
 */
#include "TestSupport.h"

#include "core/IpcTrust.h"

using IpcTrust::OwnerSetting;
using IpcTrust::Verdict;

// addColumn and QFETCH carry values through Qt's meta-type system, which needs these enums
// declared. The macro must stand at global scope, before the first use.
Q_DECLARE_METATYPE(IpcTrust::Verdict)
Q_DECLARE_METATYPE(IpcTrust::OwnerSetting)

// Whose segments and lock the panel obeys: another local user who creates them first (or creates
// them and hands them to root) is not obeyed, nor is a segment every user may write.
class tst_IpcTrust : public QObject
{
    Q_OBJECT

private slots:
    void judge_data();
    void judge();
    void parseOwner_data();
    void parseOwner();
    void settingIn_data();
    void settingIn();
};

namespace {

// Three different nonzero ids, so that mixing up two users changes a verdict. Root is written as
// 0u in the rows.
constexpr unsigned Panel = 1000;
constexpr unsigned Service = 1500;
constexpr unsigned Other = 1001;

} // namespace

void tst_IpcTrust::judge_data()
{
    QTest::addColumn<unsigned>("owner");
    QTest::addColumn<unsigned>("creator");
    QTest::addColumn<unsigned>("mode");
    QTest::addColumn<bool>("hasService");
    QTest::addColumn<Verdict>("verdict");
    // Modes are octal. In the last digit, 2 is the write bit for others: 0664 lacks it and passes,
    // 0666 and 0602 have it.
    QTest::newRow("root's, 0660") << 0u << 0u << 0660u << false << Verdict::Trusted;
    QTest::newRow("the panel's, 0600") << Panel << Panel << 0600u << false << Verdict::Trusted;
    QTest::newRow("the panel's, others may read") << Panel << Panel << 0664u << false << Verdict::Trusted;
    QTest::newRow("made by the panel, given to root") << 0u << Panel << 0660u << false << Verdict::Trusted;
    QTest::newRow("the main service's") << Service << Service << 0660u << true << Verdict::Trusted;
    QTest::newRow("made by the panel, given to the service") << Service << Panel << 0660u << true << Verdict::Trusted;
    // The same segment as in the service's trusted row, but hasService is false, so the matching
    // id must not count.
    QTest::newRow("the service's, no setting") << Service << Service << 0660u << false << Verdict::ForeignOwner;
    // This breaks two rules at once; the foreign owner must be reported, not the write bit.
    QTest::newRow("another user's, 0666") << Other << Other << 0666u << true << Verdict::ForeignOwner;
    QTest::newRow("another user's, 0600") << Other << Other << 0600u << true << Verdict::ForeignOwner;
    // Root as creator does not make up for a foreign owner.
    QTest::newRow("given to another user") << Other << 0u << 0660u << true << Verdict::ForeignOwner;
    QTest::newRow("made by another, given to root") << 0u << Other << 0660u << true << Verdict::ForeignCreator;
    QTest::newRow("made by another, given to the panel") << Panel << Other << 0600u << false << Verdict::ForeignCreator;
    QTest::newRow("root's, 0666") << 0u << 0u << 0666u << false << Verdict::OthersMayWrite;
    QTest::newRow("the panel's, 0602") << Panel << Panel << 0602u << false << Verdict::OthersMayWrite;
    QTest::newRow("the panel's, group writes") << Panel << Panel << 0660u << false << Verdict::Trusted;
}

void tst_IpcTrust::judge()
{
    QFETCH(unsigned, owner);
    QFETCH(unsigned, creator);
    QFETCH(unsigned, mode);
    QFETCH(bool, hasService);
    QFETCH(Verdict, verdict);
    IpcTrust::Users users;
    users.self = Panel;
    users.hasService = hasService;
    // Filled in even when hasService is false, so those rows prove that the flag decides and not
    // the id.
    users.service = Service;
    QCOMPARE(IpcTrust::judge({ owner, creator, mode }, users), verdict);
    // Compares two bools: the reason must be an empty text for Trusted and a non-empty one for the
    // other verdicts.
    QCOMPARE(*IpcTrust::reason(verdict) == '\0', verdict == Verdict::Trusted);
}

void tst_IpcTrust::parseOwner_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<OwnerSetting>("kind");
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("empty") << QByteArray() << OwnerSetting::Unset << 0u << QByteArray();
    QTest::newRow("blanks") << QByteArray(" \t") << OwnerSetting::Unset << 0u << QByteArray();
    QTest::newRow("an id") << QByteArray("1500") << OwnerSetting::Id << 1500u << QByteArray();
    // Id 0 is a real answer here, while Unset and Invalid also expect 0, so the kind has to be
    // read before the id.
    QTest::newRow("root's id") << QByteArray("0") << OwnerSetting::Id << 0u << QByteArray();
    QTest::newRow("an id with blanks") << QByteArray(" 1500\n") << OwnerSetting::Id << 1500u << QByteArray();
    QTest::newRow("the largest id") << QByteArray("4294967294") << OwnerSetting::Id << 4294967294u << QByteArray();
    // 4294967295 is 2^32 - 1, the unsigned form of -1, which POSIX calls such as chown take as
    // "leave unchanged". The largest usable id is therefore one less.
    QTest::newRow("no user's id") << QByteArray("4294967295") << OwnerSetting::Invalid << 0u << QByteArray();
    // Twenty digits overflow 64 bits too, so the number must be refused and not wrapped into some
    // valid id.
    QTest::newRow("an id too large") << QByteArray("99999999999999999999") << OwnerSetting::Invalid << 0u << QByteArray();
    QTest::newRow("a name") << QByteArray("gnss-svc") << OwnerSetting::Name << 0u << QByteArray("gnss-svc");
    QTest::newRow("a name with digits") << QByteArray("_rx2.d") << OwnerSetting::Name << 0u << QByteArray("_rx2.d");
    QTest::newRow("a sign") << QByteArray("-1") << OwnerSetting::Invalid << 0u << QByteArray();
    QTest::newRow("two words") << QByteArray("gnss root") << OwnerSetting::Invalid << 0u << QByteArray();
    QTest::newRow("a quote") << QByteArray("\"gnss\"") << OwnerSetting::Invalid << 0u << QByteArray();
    QTest::newRow("a list") << QByteArray("gnss,root") << OwnerSetting::Invalid << 0u << QByteArray();
    QTest::newRow("a path") << QByteArray("../gnss") << OwnerSetting::Invalid << 0u << QByteArray();
}

void tst_IpcTrust::parseOwner()
{
    QFETCH(QByteArray, text);
    QFETCH(OwnerSetting, kind);
    QFETCH(unsigned, id);
    QFETCH(QByteArray, name);
    unsigned gotId = 0;
    std::string gotName;
    QCOMPARE(IpcTrust::parseOwner(text.toStdString(), &gotId, &gotName), kind);
    QCOMPARE(gotId, id);
    QCOMPARE(QByteArray::fromStdString(gotName), name);
}

void tst_IpcTrust::settingIn_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("set") << QByteArray("A=1\nCORVANE_SEGMENT_OWNER=gnss\nB=2\n") << true << QByteArray("gnss");
    QTest::newRow("commented out") << QByteArray("#CORVANE_SEGMENT_OWNER=gnss\n") << false << QByteArray();
    QTest::newRow("the last line wins") << QByteArray("CORVANE_SEGMENT_OWNER=a\nCORVANE_SEGMENT_OWNER=b") << true
                                       << QByteArray("b");
    // Found with an empty value differs from not found: the line is there, and it sets nothing.
    QTest::newRow("set empty") << QByteArray("CORVANE_SEGMENT_OWNER=\n") << true << QByteArray();
    QTest::newRow("a longer name") << QByteArray("CORVANE_SEGMENT_OWNERS=gnss\n") << false << QByteArray();
    QTest::newRow("a prefix") << QByteArray("XCORVANE_SEGMENT_OWNER=gnss\n") << false << QByteArray();
    // The blanks before the name and the carriage return after the value must not reach the
    // result.
    QTest::newRow("indented, CRLF") << QByteArray("  CORVANE_SEGMENT_OWNER=1500\r\n") << true << QByteArray("1500");
    QTest::newRow("empty file") << QByteArray() << false << QByteArray();
}

void tst_IpcTrust::settingIn()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, found);
    QFETCH(QByteArray, value);
    std::string got;
    QCOMPARE(IpcTrust::settingIn(text.toStdString(), "CORVANE_SEGMENT_OWNER", &got), found);
    QCOMPARE(QByteArray::fromStdString(got), value);
}

CORVANE_TEST_MAIN_APPLESS(tst_IpcTrust)
#include "tst_ipctrust.moc"
