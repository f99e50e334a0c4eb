/*
 * Builds a tiny font in memory, passes it to FontNames::withFamilyAlias and takes the returned
 * bytes apart again. nameTable and font lay out the input, names reads the name records back out
 * of a result, and sum recomputes the checksums independently of the code under test. The failure
 * rows reuse the same built font and damage one field each at an offset that follows from this
 * layout, so a change to the layout in font or nameTable moves those offsets too.
 */
#include "TestSupport.h"

#include "core/FontNames.h"

#include <QtEndian>

#include <cstring>

// The extra family name of the application font: written into the name table of a copy, sorted
// among the other records, with every checksum right; anything that is not one readable font
// gives nothing rather than a damaged copy.

namespace {

// These four access big-endian fields at a byte offset and do not check it against the size.
// Writing through data() detaches a shared QByteArray, so patching a copy leaves its source as it
// was.
void put16(QByteArray &b, int at, quint16 v) { qToBigEndian(v, b.data() + at); }
void put32(QByteArray &b, int at, quint32 v) { qToBigEndian(v, b.data() + at); }
quint16 get16(const QByteArray &b, int at) { return qFromBigEndian<quint16>(b.constData() + at); }
quint32 get32(const QByteArray &b, int at) { return qFromBigEndian<quint32>(b.constData() + at); }

// The sfnt checksum: big-endian 32-bit words added up, wrapping on overflow, with the tail filled
// by zeros. For 54 bytes, (4 - 2) % 4 adds 2; the outer % 4 keeps a multiple of four from gaining
// a whole word.
quint32 sum(const QByteArray &b)
{
    QByteArray padded = b;
    padded.append(QByteArray((4 - b.size() % 4) % 4, '\0'));
    quint32 s = 0;
    for (int i = 0; i < padded.size(); i += 4)
        s += get32(padded, i);
    return s;
}

struct Name
{
    quint16 platform, encoding, language, nameId;
    QByteArray text;        // stored bytes
};

// A name table of format 0 holding `names`, strings in their order.
QByteArray nameTable(const QVector<Name> &names)
{
    // A 6-byte header and 12 bytes per record, so five names put the strings at byte 66, the value
    // stored at offset 4. The format field stays zero.
    QByteArray t(6 + 12 * names.size(), '\0');
    put16(t, 2, quint16(names.size()));
    put16(t, 4, quint16(t.size()));
    QByteArray strings;
    for (int i = 0; i < names.size(); ++i) {
        const Name &n = names[i];
        const int at = 6 + 12 * i;
        put16(t, at, n.platform);
        put16(t, at + 2, n.encoding);
        put16(t, at + 4, n.language);
        put16(t, at + 6, n.nameId);
        put16(t, at + 8, quint16(n.text.size()));
        // Counted from the start of the string area, not of the table, and taken before the text
        // is appended: after the 10 bytes of "Mac Family" the second record gets 10.
        put16(t, at + 10, quint16(strings.size()));
        strings += n.text;
    }
    return t + strings;
}

// High byte first, as the records of platform 3 store their text: "O" becomes 00 4F.
QByteArray utf16(const QString &s)
{
    QByteArray b;
    for (QChar c : s) {
        b.append(char(c.unicode() >> 8));
        b.append(char(c.unicode() & 0xff));
    }
    return b;
}

// A small font: a head table (54 bytes) and the given name table, in tag order.
QByteArray font(const QByteArray &name)
{
    // The checksum adjustment at offset 8 is left zero, so a correct one in the copy cannot have
    // been carried over from the input.
    QByteArray head(54, '\0');
    put32(head, 12, 0x5F0F3CF5);      // magic number
    QByteArray f(12 + 2 * 16, '\0');
    put32(f, 0, 0x00010000);
    put16(f, 4, 2);
    // The name table has to stay second: the failure rows patch its directory entry at 12 + 16.
    const QVector<QPair<const char *, QByteArray>> tables { { "head", head }, { "name", name } };
    for (int i = 0; i < tables.size(); ++i) {
        const int at = 12 + 16 * i;
        std::memcpy(f.data() + at, tables[i].first, 4);
        put32(f, at + 4, sum(tables[i].second));
        // The size before appending is where the table will start. With the 44 bytes of header and
        // directory, head starts at 44 and, padded from 54 to 56 bytes, leaves name at 100. The
        // length stored next excludes the padding.
        put32(f, at + 8, quint32(f.size()));
        put32(f, at + 12, quint32(tables[i].second.size()));
        f += tables[i].second;
        f.append(QByteArray((4 - f.size() % 4) % 4, '\0'));
    }
    return f;
}

// The records of the name table of `f` as (platform, encoding, language, name id, text).
QVector<Name> names(const QByteArray &f)
{
    // Expects a well-formed font, since the offsets are followed without checks. A font with no
    // name table gives an empty list.
    QVector<Name> out;
    for (int i = 0; i < get16(f, 4); ++i) {
        const int at = 12 + 16 * i;
        if (f.mid(at, 4) != "name")
            continue;
        const QByteArray t = f.mid(int(get32(f, at + 8)), int(get32(f, at + 12)));
        const int strings = get16(t, 4);
        for (int r = 0; r < get16(t, 2); ++r) {
            const int rec = 6 + 12 * r;
            out.append({ get16(t, rec), get16(t, rec + 2), get16(t, rec + 4), get16(t, rec + 6),
                         t.mid(strings + get16(t, rec + 10), get16(t, rec + 8)) });
        }
    }
    return out;
}

// Kept in the sorted order a name table requires; the expected positions in the rows below count
// on it, and index 3 is the record that an alias for 0x0804 replaces.
const QVector<Name> kNames {
    { 1, 0, 0, 1, "Mac Family" },
    { 3, 1, 0x0409, 1, utf16(QStringLiteral("Own Family")) },
    { 3, 1, 0x0409, 2, utf16(QStringLiteral("Regular")) },
    { 3, 1, 0x0804, 1, utf16(QStringLiteral("Old Alias")) },
    { 3, 1, 0x0804, 2, utf16(QStringLiteral("Regular")) },
};

} // namespace

class tst_FontNames : public QObject
{
    Q_OBJECT

private slots:
    void aliasJoinsTheNames_data();
    void aliasJoinsTheNames();
    void checksumsStayRight();
    void unreadableFontsGiveNothing_data();
    void unreadableFontsGiveNothing();
};

void tst_FontNames::aliasJoinsTheNames_data()
{
    QTest::addColumn<quint16>("language");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("aliasAt");
    // Sorted by platform, encoding, language, name id: between the English names and the end.
    QTest::newRow("replaces the family of its language") << quint16(0x0804) << 5 << 3;
    // 0x0411 lies between 0x0409 and 0x0804, so the new record follows the Mac name and two
    // English ones, at index 3, and nothing is dropped.
    QTest::newRow("a language of its own") << quint16(0x0411) << 6 << 3;
    // Platform is compared before language, so even the lowest language number stays behind the
    // platform 1 record.
    QTest::newRow("before every Windows language") << quint16(0x0001) << 6 << 1;
}

void tst_FontNames::aliasJoinsTheNames()
{
    QFETCH(quint16, language);
    QFETCH(int, records);
    QFETCH(int, aliasAt);
    const QByteArray copy = FontNames::withFamilyAlias(font(nameTable(kNames)), QStringLiteral("Style Family"), language);
    const QVector<Name> out = names(copy);
    // Must come before the access below: a failed QCOMPARE leaves the test, so aliasAt is known to
    // be inside the list.
    QCOMPARE(out.size(), records);
    const Name &alias = out.at(aliasAt);
    QCOMPARE(alias.platform, quint16(3));
    QCOMPARE(alias.encoding, quint16(1));
    QCOMPARE(alias.language, language);
    QCOMPARE(alias.nameId, quint16(1));
    QCOMPARE(alias.text, utf16(QStringLiteral("Style Family")));
    // Every other name is kept with its text, in order.
    QVector<Name> others = out;
    others.remove(aliasAt);
    QVector<Name> expected = kNames;
    // Only the family name of that language gives way; its "Regular" record, with name id 2, must
    // survive.
    if (language == 0x0804)
        expected.remove(3);
    QCOMPARE(others.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(others[i].language, expected[i].language);
        QCOMPARE(others[i].nameId, expected[i].nameId);
        QCOMPARE(others[i].text, expected[i].text);
    }
}

// Each table's checksum in the directory, and the font's: the sum of the whole file is the sfnt
// constant once the head table's adjustment is in it.
void tst_FontNames::checksumsStayRight()
{
    const QByteArray copy = FontNames::withFamilyAlias(font(nameTable(kNames)), QStringLiteral("Style Family"));
    QVERIFY(!copy.isEmpty());
    for (int i = 0; i < get16(copy, 4); ++i) {
        const int at = 12 + 16 * i;
        QByteArray table = copy.mid(int(get32(copy, at + 8)), int(get32(copy, at + 12)));
        QCOMPARE(get32(copy, at + 8) % 4, 0u);
        // The directory checksum of head is defined with its adjustment field taken as zero, so
        // the field is cleared in this extracted table; the copy itself keeps it for the sum over
        // the whole file.
        if (copy.mid(at, 4) == "head")
            put32(table, 8, 0);
        QCOMPARE(get32(copy, at + 4), sum(table));
    }
    QCOMPARE(sum(copy), 0xB1B0AFBAu);
}

void tst_FontNames::unreadableFontsGiveNothing_data()
{
    QTest::addColumn<QByteArray>("font");
    QTest::addColumn<QString>("family");
    const QByteArray good = font(nameTable(kNames));
    const QString family = QStringLiteral("Style Family");
    QTest::newRow("empty") << QByteArray() << family;
    QTest::newRow("header cut short") << good.left(11) << family;
    // Leaves 32 bytes: the header, the whole head entry and just the tag of the name entry.
    QTest::newRow("directory cut short") << good.left(12 + 20) << family;
    QByteArray collection = good;
    std::memcpy(collection.data(), "ttcf", 4);
    QTest::newRow("a collection") << collection << family;
    QByteArray noName = good;
    std::memcpy(noName.data() + 12 + 16, "nane", 4);
    QTest::newRow("no name table") << noName << family;
    QByteArray pastEnd = good;
    // Overwrites the length in the name entry. The table starts at 100, so a length equal to the
    // whole file must run past the end.
    put32(pastEnd, 12 + 16 + 12, quint32(good.size()));
    QTest::newRow("name table past the end") << pastEnd << family;
    QByteArray format2 = good;
    // The entry's offset field leads to the table itself, whose first two bytes are the format.
    put16(format2, int(get32(good, 12 + 16 + 8)), 2);
    QTest::newRow("name table of an unknown format") << format2 << family;
    QByteArray longName = good;
    // Sets the length of the first record to 65520 bytes, far more than the string area holds.
    put16(longName, int(get32(good, 12 + 16 + 8)) + 6 + 8, 0xfff0);
    QTest::newRow("a name past its strings") << longName << family;
    QByteArray manyRecords = good;
    // 65535 records of 12 bytes would need 786420 bytes, while the table has 142.
    put16(manyRecords, int(get32(good, 12 + 16 + 8)) + 2, 0xffff);
    QTest::newRow("more records than the table holds") << manyRecords << family;
    QTest::newRow("no family given") << good << QString();
    // 32768 characters take 65536 bytes in UTF-16, one more than a record's 16-bit length can
    // state.
    QTest::newRow("a family too long for the table") << good << QString(0x8000, QLatin1Char('x'));
}

void tst_FontNames::unreadableFontsGiveNothing()
{
    QFETCH(QByteArray, font);
    QFETCH(QString, family);
    QVERIFY(FontNames::withFamilyAlias(font, family).isEmpty());
}

CORVANE_TEST_MAIN_APPLESS(tst_FontNames)
#include "tst_fontnames.moc"
