/*
 * Drives the NMEA reader with sentences built in memory and compares the epochs, counts and
 * satellite identities it returns with values written out by hand. The helpers in the unnamed
 * namespace build sentence bodies, which sentence() and log() turn into framed bytes. Those bytes
 * go through Nmea::readAll in one piece, or through an Nmea::Reader in pieces, where finish() has
 * to follow the last feed() to obtain the epoch still open. Most results are compared as JSON, so
 * the parsed values and their printed form are checked together. The test functions share only the
 * constants and helpers below, and each one builds its own input and reader.
 */
#include "TestSupport.h"
#include "support_nmea.h"

#include "../../tools/receiver-sim/NmeaParser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <cmath>

// The NMEA reader as a pure function of the bytes: what real receivers send (line ends, noise,
// damaged and odd sentences), the constellation of each satellite number, the solution code of
// each fix sentence, and how sentences gather into epochs whatever order the receiver sends them in.
class tst_Nmea : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs a test with its table by name: receiverQuirks runs once per row of
    // receiverQuirks_data. Renaming one without the other leaves the test's QFETCH calls with no
    // data.
    void receiverQuirks_data();
    void receiverQuirks();
    void constellations_data();
    void constellations();
    void solutionCodes_data();
    void solutionCodes();
    void epochAssembly_data();
    void epochAssembly();
    void anySplitGivesTheSameEpochs();
    void joinedAtAnyLineAgreesWithTheWhole_data();
    void joinedAtAnyLineAgreesWithTheWhole();
    void currentEpochChangesNothing_data();
    void currentEpochChangesNothing();
    void logTimeBetweenEpochs_data();
    void logTimeBetweenEpochs();
};

namespace {

using TestNmea::log;
using TestNmea::sentence;

// Sentence bodies without the leading dollar sign, checksum and line end, so a case can damage the
// framing separately from the fields. Both carry the same time and so gather into one epoch. The
// expected height is the altitude plus the geoid separation: 545.4 + 46.9 = 592.3.
const QByteArray Gga = "GNGGA,123519.00,4807.03812,N,01131.00000,E,1,08,0.9,545.4,M,46.9,M,,";
const QByteArray Rmc = "GNRMC,123519.00,A,4807.03812,N,01131.00000,E,0.02,,230394,,,A";
// NMEA packs degrees and minutes together: 4807.03812 is 48 degrees and 7.03812 minutes, about
// 48.117302 degrees.
const double Lat = 48.0 + 7.03812 / 60.0;
const double Lon = 11.0 + 31.0 / 60.0;

// Parses the printed JSON back instead of reading the struct's members, so a value lost or
// misnamed in printing fails the checks as well.
QJsonObject json(const Nmea::Epoch &e)
{
    return QJsonDocument::fromJson(Nmea::toJson(e)).object();
}

// "key=value" against an epoch's JSON object; "used.GPS=3" looks into the count objects.
bool matches(const QJsonObject &o, const QString &check, QString *why)
{
    // The split is at the first equals sign, and what follows it is kept whole. A dot in the key
    // goes one level down: "used.GPS=3" reads the member GPS of the object "used".
    const QString key = check.section(QLatin1Char('='), 0, 0);
    const QString want = check.section(QLatin1Char('='), 1);
    const QJsonValue v = key.contains(QLatin1Char('.'))
            ? o.value(key.section(QLatin1Char('.'), 0, 0)).toObject().value(key.section(QLatin1Char('.'), 1))
            : o.value(key);
    // Stays false for a key that is absent, since an undefined JSON value is not null:
    // "height=null" demands that the key is present and holds null. Numbers are compared with a
    // relative tolerance of 1e-9, but at least 1e-9 absolute, which at latitude 48 is about 5e-8
    // degrees.
    bool ok = false;
    if (want == QLatin1String("null"))
        ok = v.isNull();
    else if (v.isString())
        ok = v.toString() == want;
    else if (v.isDouble())
        ok = std::fabs(v.toDouble() - want.toDouble()) <= 1e-9 * std::max(1.0, std::fabs(want.toDouble()));
    if (!ok)
        *why = QStringLiteral("%1: got %2").arg(check, QString::fromUtf8(QJsonDocument(QJsonObject { { key, v } }).toJson(QJsonDocument::Compact)));
    return ok;
}

// A GSA with fix mode 3, twelve satellite fields and system id 1. Fields beyond `count` stay empty
// so the DOPs keep their usual place: gsaGps(2) fills 01 and 02, leaves ten fields empty, then
// gives 1.8, 1.0 and 1.5. A count above twelve would be cut to twelve.
QByteArray gsaGps(int count, const QByteArray &pdop = "1.8")
{
    QByteArray b = "GNGSA,A,3";
    for (int i = 1; i <= 12; ++i)
        b += ',' + (i <= count ? QByteArray::number(i).rightJustified(2, '0') : QByteArray());
    return b + ',' + pdop + ",1.0,1.5,1";
}

// GSV sentences listing GPS satellites 1..count, all with a signal-to-noise value.
QList<QByteArray> gsvGps(int count)
{
    QList<QByteArray> out;
    // Four satellites fit in one message, so the division rounds up: 5 satellites take (5 + 3) / 4
    // = 2 messages, the second holding only satellite 05. A count of 0 still yields one message,
    // which says that nothing is in view.
    const int messages = std::max(1, (count + 3) / 4);
    for (int m = 0; m < messages; ++m) {
        QByteArray b = "GPGSV," + QByteArray::number(messages) + ',' + QByteArray::number(m + 1) + ',' + QByteArray::number(count);
        for (int s = m * 4 + 1; s <= std::min(count, m * 4 + 4); ++s)
            b += ',' + QByteArray::number(s).rightJustified(2, '0') + ",45,120,40";
        // The closing field is the signal id. The reader holds the groups of different signals
        // apart, so lists made here replace one another only because they share the id 1.
        out << b + ",1";
    }
    return out;
}

// One GSV group of `talker` listing satellites `first` .. `first + count - 1`, each with a signal.
QByteArray gsv(const QByteArray &talker, int first, int count)
{
    // Unlike gsvGps, this adds no signal id, returns framed sentences instead of bodies, and gives
    // no sentence at all for a count of 0. gsv("GL", 65, 4) is one message listing 65 to 68.
    QList<QByteArray> bodies;
    const int total = (count + 3) / 4;
    for (int m = 0; m < total; ++m) {
        QByteArray body = talker + "GSV," + QByteArray::number(total) + ',' + QByteArray::number(m + 1) + ',' + QByteArray::number(count);
        for (int i = m * 4; i < std::min(count, m * 4 + 4); ++i)
            body += ',' + QByteArray::number(first + i).rightJustified(2, '0') + ",45,100,40";
        bodies << body;
    }
    return log(bodies);
}

// One epoch's satellite lists, the GSA before the GSVs. The tables below use different numbers for
// each epoch, so a list attached to the wrong fix shows up in the "used/tracked" text.
QByteArray lists(int used, int tracked)
{
    return log(QList<QByteArray> { gsaGps(used) } + gsvGps(tracked));
}

// GGA and RMC at hh:mm:ss(.sss) on a date (ddmmyy).
QByteArray fix(const QByteArray &time, const QByteArray &date = "230394")
{
    // The GGA claims 12 satellites used, a number that no lists() call in the tables gives. A 12
    // in an expected result therefore shows that no GSA applied to that epoch and the GGA's own
    // count was taken.
    return log({ "GNGGA," + time + ",4807.03812,N,01131.00000,E,4,12,0.9,545.4,M,46.9,M,1.0,0000",
                 "GNRMC," + time + ",A,4807.03812,N,01131.00000,E,0.02,," + date + ",,,R" });
}

} // namespace

void tst_Nmea::receiverQuirks_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("epochs");
    // Counts sentences that were begun but rejected. Text or binary between sentences does not add
    // to it, nor do intact sentences the reader has no use for.
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QStringList>("checks");    // on the last epoch

    // Printed with 17 significant digits so that the text converts back to the same double and the
    // tolerance in matches() is not spent on rounding.
    const QStringList fixed { "status=10", "date=1994-03-23", QStringLiteral("lat=%1").arg(Lat, 0, 'g', 17),
                              QStringLiteral("lon=%1").arg(Lon, 0, 'g', 17), "height=592.3" };
    // The altitude changes after the checksum was computed, so the sentence stays well formed and
    // only the checksum can give the damage away.
    QByteArray wrong = sentence(Gga);
    wrong.replace("545.4", "545.5");
    // Lower-cases the whole sentence, then restores the address, hemisphere and unit letters. Only
    // the hexadecimal digits of the checksum can remain in lower case, so a failure points at
    // their comparison and not at the fields.
    QByteArray lower = sentence("GPGGA,123519.00,4807.03812,N,01131.00000,E,2,08,0.9,545.4,M,46.9,M,,");
    lower = lower.toLower().replace("$gpgga", "$GPGGA").replace(",n,", ",N,").replace(",e,", ",E,").replace(",m,", ",M,");

    QTest::newRow("CR LF and LF line ends") << sentence(Gga) + sentence(Rmc, "\n") << 1 << 0 << fixed;
    // The explicit length is needed because the binary block contains a zero byte, at which a
    // QByteArray made from a plain C string would end.
    QTest::newRow("text, JSON and binary between sentences")
            << "boot 2.1\r\n" + sentence(Gga) + "{\"class\":\"VERSION\",\"rev\":\"3\"}\n"
               + QByteArray("\xb5\x62\x01\x07\x00\xff\x10\r", 8) + sentence(Rmc) << 1 << 0 << fixed;
    QTest::newRow("two sentences on one line") << sentence(Gga, "") + sentence(Rmc) << 1 << 0 << fixed;
    // A dollar sign starts a new sentence even in the middle of another. The unfinished GGA counts
    // as skipped, and the RMC alone still makes the epoch. It carries no altitude, hence the null
    // height.
    QTest::newRow("a sentence cut off by another")
            << "$GNGGA,123519.00,4807.03" + sentence(Rmc) << 1 << 1 << QStringList { "status=10", "height=null" };
    QTest::newRow("binary inside a sentence")
            << QByteArray("$GNGGA,123519.00,48\x00\xfe", 22) + sentence(Rmc) << 1 << 1 << QStringList { "height=null" };
    QTest::newRow("no checksum") << "$" + Gga + "\r\n" << 0 << 1 << QStringList();
    QTest::newRow("wrong checksum") << wrong + sentence(Rmc) << 1 << 1 << QStringList { "status=10", "height=null" };
    QTest::newRow("lower-case checksum") << lower << 1 << 0 << QStringList { "status=20", "height=592.3" };
    QTest::newRow("good checksum, fields missing")
            << log({ "GNGGA,123519.00,4807.03812,N", Rmc }) << 1 << 1 << QStringList { "status=10", "height=null" };
    QTest::newRow("broken latitude")
            << log({ "GNGGA,123519.00,48x7.03812,N,01131.00000,E,1,08,0.9,545.4,M,46.9,M,,", Rmc }) << 1 << 1
            << QStringList { "height=null" };
    // An impossible position is dropped on its own: the sentence is accepted, so skipped stays 0
    // and status, height and satellite count survive. The next two cases differ: without a
    // hemisphere letter, or with a bad time, the whole sentence is rejected and no epoch appears.
    QTest::newRow("minutes beyond 59: no position, the epoch stands")
            << log({ "GNGGA,123519.00,4867.03812,N,01131.00000,E,1,08,0.9,545.4,M,46.9,M,," }) << 1 << 0
            << QStringList { "status=10", "lat=null", "lon=null", "height=592.3", "sol_sv_count=8" };
    QTest::newRow("hemisphere missing")
            << log({ "GNGGA,123519.00,4807.03812,,01131.00000,E,1,08,0.9,545.4,M,46.9,M,," }) << 0 << 1 << QStringList();
    QTest::newRow("minute 65 in the time")
            << log({ "GNGGA,126519.00,4807.03812,N,01131.00000,E,1,08,0.9,545.4,M,46.9,M,," }) << 0 << 1 << QStringList();
    // The other addresses carry later times, so any of them taken for a fix would add an epoch or
    // change the time. Only the plain GGA at 12:35:19 counts, and the others are not reported as
    // skipped either.
    QTest::newRow("proprietary and odd addresses define no epoch")
            << log({ "PUBX,00,123600.00,4807.03812,N,01131.00000,E,545.4,G3", Gga,
                     "GPGGAX,123700.00,4807.03812,N,01131.00000,E,1,08,0.9,545.4,M,46.9,M,,", "PXYZ,123800.00,1" })
            << 1 << 0 << QStringList { "utc=12:35:19.000" };
    QTest::newRow("hemisphere letters without a position")
            << log({ "GNGGA,123519.00,,N,,E,0,00,99.99,,,,,,", "GNRMC,123519.00,V,,N,,E,,,230394,,,N" }) << 1 << 0
            << QStringList { "status=0", "lat=null", "date=1994-03-23" };
    QTest::newRow("an extra trailing field") << log(QList<QByteArray> { Gga + ",X" }) << 1 << 0 << QStringList { "status=10", "height=592.3" };
    QTest::newRow("empty geoid separation")
            << log({ "GNGGA,123519.00,4807.03812,N,01131.00000,E,1,08,0.9,545.4,M,,M,," }) << 1 << 0 << QStringList { "height=545.4" };
    QTest::newRow("no altitude")
            << log({ "GNGGA,123519.00,4807.03812,N,01131.00000,E,1,08,0.9,,,,,," }) << 1 << 0 << QStringList { "height=null", "status=10" };
    QTest::newRow("south and west") << log({ "GPGGA,123519.00,3351.4070,S,07040.1500,W,1,08,0.9,520.0,M,,M,," }) << 1 << 0
                                    << QStringList { QStringLiteral("lat=%1").arg(-(33 + 51.407 / 60), 0, 'g', 17),
                                                     QStringLiteral("lon=%1").arg(-(70 + 40.15 / 60), 0, 'g', 17) };
    // Fix quality 0 overrides what else the sentences say: coordinates, height, PDOP and the four
    // satellites of the GSA are present in the input and must not appear in the result.
    QTest::newRow("a position without a fix is no position")
            << log({ "GNGGA,123519.00,4807.03812,N,01131.00000,E,0,04,9.9,545.4,M,46.9,M,,",
                     "GNRMC,123519.00,V,4807.03812,N,01131.00000,E,,,230394,,,N", gsaGps(4) })
            << 1 << 0 << QStringList { "status=0", "lat=null", "lon=null", "height=null", "pdop=null", "sol_sv_count=0" };
    // The two GSAs share the talker GN and are told apart by the system id in the last field, 1
    // and 2. The number used is the sum of their satellites, 8 + 6 = 14, not the GGA's 12.
    QTest::newRow("GGA's count is not the number used")
            << log({ "GNGGA,123519.00,4807.03812,N,01131.00000,E,1,12,0.9,545.4,M,46.9,M,,",
                     "GNGSA,A,3,01,02,03,04,05,06,07,08,,,,,1.5,0.8,1.2,1",
                     "GNGSA,A,3,65,66,67,68,69,70,,,,,,,1.5,0.8,1.2,2" })
            << 1 << 0 << QStringList { "sol_sv_count=14", "used.GPS=8", "used.GLONASS=6", "pdop=1.5" };
    QTest::newRow("minutes with four decimals")
            << log({ "GNGGA,123519.00,4807.0381,N,01131.0000,E,1,7,0.9,545.4,M,46.9,M,," }) << 1 << 0
            << QStringList { QStringLiteral("lat=%1").arg(48 + 7.0381 / 60, 0, 'g', 17) };
    QTest::newRow("minutes with eight decimals")
            << log({ "GNGGA,123519.00,4807.03812345,N,01131.00000001,E,1,7,0.9,545.4,M,46.9,M,," }) << 1 << 0
            << QStringList { QStringLiteral("lat=%1").arg(48 + 7.03812345 / 60, 0, 'g', 17),
                             QStringLiteral("lon=%1").arg(11 + 31.00000001 / 60, 0, 'g', 17) };
    QTest::newRow("RMC with a navigation status and a garbage date")
            << log({ "GNRMC,123519.00,A,4807.03812,N,01131.00000,E,0.02,,000000,,,D,V" }) << 1 << 0
            << QStringList { "status=20", "date=null", "height=null" };
    QTest::newRow("RMC without date or mode")
            << log({ "GPRMC,123519.00,A,4807.03812,N,01131.00000,E,0.02,0.0" }) << 1 << 0 << QStringList { "status=10", "date=null" };
    // 290225 has the right form, but 2025 has no 29 February. Only the date becomes null; the
    // sentence and its epoch are kept.
    QTest::newRow("RMC with a 29 February of a common year")
            << log({ "GPRMC,123519.00,A,4807.03812,N,01131.00000,E,0.02,0.0,290225,,,A" }) << 1 << 0 << QStringList { "date=null" };
    QTest::newRow("a fraction of a second") << log({ "GNGGA,235959.990,,,,,0,00,99.99,,,,,," }) << 1 << 0
                                            << QStringList { "utc=23:59:59.990", "status=0" };
    QTest::newRow("a no-fix sentence without a time") << log({ "GNGGA,,,,,,0,00,99.99,,,,,,", "GPGSV,1,1,01,04,,,30" })
                                                      << 1 << 0 << QStringList { "utc=null", "status=0", "sv_count=1" };
    QTest::newRow("PDOP 99.99 is none") << log({ Gga, gsaGps(2, "99.99") }) << 1 << 0 << QStringList { "pdop=null", "used.GPS=2" };
    QTest::newRow("PDOP 99.0 is none") << log({ Gga, gsaGps(2, "99.0") }) << 1 << 0 << QStringList { "pdop=null" };
    // Fix mode 1 in a GSA means no fix, so its satellites and DOPs are ignored. The status still
    // comes from the GGA, which says 10.
    QTest::newRow("GSA with fix mode 1 still listing satellites")
            << log({ Gga, "GPGSA,A,1,04,05,09,,,,,,,,,,2.5,1.3,2.1" }) << 1 << 0 << QStringList { "used.GPS=0", "pdop=null", "status=10" };
    // Satellites used are gathered as a set. The repeated list adds nothing, so the count is 3 and
    // not 6.
    QTest::newRow("the same satellites under two talkers")
            << log({ Gga, "GNGSA,A,3,04,05,09,,,,,,,,,,1.8,1.0,1.5", "GPGSA,A,3,04,05,09,,,,,,,,,,1.8,1.0,1.5" }) << 1 << 0
            << QStringList { "used.GPS=3", "sol_sv_count=3" };
    // With 14 satellites the DOPs move two fields to the right, so PDOP cannot be read from a
    // fixed field. Taking it from the usual place would give satellite 13 as the PDOP.
    QTest::newRow("more than twelve satellites in one GSA")
            << log({ Gga, "GNGSA,A,3,01,02,03,04,05,06,07,08,09,10,11,12,13,14,1.6,0.9,1.3,1" }) << 1 << 0
            << QStringList { "used.GPS=14", "pdop=1.6" };
    // Only satellites with a signal-to-noise value count as tracked. 04, 05 and 24 have one, 05
    // even without elevation and azimuth, while 09 and 12 have none, which leaves 3. The empty
    // groups that pad the second message are no satellites.
    QTest::newRow("GSV padded and short, with empty elevation, azimuth and SNR")
            << log({ Gga, "GPGSV,2,1,07,04,60,100,45,05,,,40,09,30,300,,12,,,", "GPGSV,2,2,07,24,10,80,30,,,,,,,,,,,," }) << 1 << 0
            << QStringList { "tracked.GPS=3", "sv_count=3" };
    // A satellite counts once if at least one of its signals has a value. GPS 04 appears three
    // times and 05 has a value only in the first list; with 09 that makes 3. Galileo 07 is listed
    // twice and adds 1, for a total of 4.
    QTest::newRow("one satellite listed once per signal")
            << log({ Gga, "GPGSV,1,1,02,04,60,100,45,05,40,200,40,1", "GPGSV,1,1,03,04,60,100,41,05,40,200,,09,30,300,33,8",
                     "GPGSV,1,1,01,04,60,100,44,", "GAGSV,1,1,02,07,50,100,41,07,50,100,38,7" }) << 1 << 0
            << QStringList { "tracked.GPS=3", "tracked.GALILEO=1", "sv_count=4" };
    QTest::newRow("SBAS inside GPS lists")
            << log({ Gga, "GPGSV,1,1,02,04,60,100,45,46,30,200,33" }) << 1 << 0
            << QStringList { "tracked.GPS=1", "tracked.SBAS=1", "sv_count=2" };
    // One unreadable number rejects the whole GSV, so the good satellite 04 listed before it is
    // not counted either.
    QTest::newRow("a satellite number that is no number")
            << log({ Gga, "GPGSV,1,1,02,04,60,100,45,4x,30,200,33" }) << 1 << 1 << QStringList { "sv_count=0" };
    QTest::newRow("GSA with a fourth DOP")
            << log({ Gga, "GPGSA,A,3,25,32,,,,,,,,,,,5.1,1.3,4.9,3.3" }) << 1 << 0 << QStringList { "used.GPS=2", "pdop=5.1" };
    QTest::newRow("GSA with fields after the system id")
            << log({ Gga, "GNGSA,A,3,65,66,,,,,,,,,,,1.7,0.9,1.4,2,X,7" }) << 1 << 0 << QStringList { "used.GLONASS=2", "pdop=1.7" };
    // 9 is not accepted as a system id here, so each number is placed by its own range: 04 in GPS
    // and 66 in GLONASS. The sentence itself remains valid.
    QTest::newRow("GSA whose field 18 is no system id")
            << log({ Gga, "GNGSA,A,3,04,66,,,,,,,,,,,1.7,0.9,1.4,9" }) << 1 << 0
            << QStringList { "used.GPS=1", "used.GLONASS=1", "pdop=1.7" };
    QTest::newRow("GSA short of its DOPs")
            << log({ Gga, "GPGSA,A,3,04,05,1.8,1.0,1.5" }) << 1 << 1 << QStringList { "used.GPS=0", "pdop=null" };
    // 8960.000000 has 60 minutes and is no valid latitude, yet the sentences are not counted as
    // skipped. The date and the satellite list that arrive before the first fix have to reach the
    // epoch.
    QTest::newRow("a placeholder position before the first fix")
            << log({ "GPGGA,123519.00,8960.000000,N,00000.000000,E,0,00,99.99,,,,,,",
                     "GPRMC,123519.00,V,8960.000000,N,00000.000000,E,,,230394,,,N",
                     "GPGSV,1,1,02,04,60,100,45,05,40,200,,1" })
            << 1 << 0 << QStringList { "status=0", "lat=null", "lon=null", "date=1994-03-23", "sv_count=1" };
    QTest::newRow("a longitude beyond 180")
            << log({ "GPGGA,123519.00,4807.03812,N,18100.00000,E,1,08,0.9,545.4,M,46.9,M,," }) << 1 << 0
            << QStringList { "status=10", "lat=null", "lon=null" };
    // Without a GSA nothing says which systems the ten satellites belong to. The total is taken
    // from the GGA and the counts per system stay 0, so the total need not equal their sum.
    QTest::newRow("GGA and RMC only: the GGA's count is the number used, of no named system")
            << log({ "GPGGA,123519.00,4807.03812,N,01131.00000,E,1,10,0.9,545.4,M,46.9,M,,",
                     "GPRMC,123519.00,A,4807.03812,N,01131.00000,E,0.02,,230394,,,A" })
            << 1 << 0 << QStringList { "status=10", "sol_sv_count=10", "used.GPS=0", "used.OTHER=0", "sv_count=0" };
    QTest::newRow("GGA only without a fix: none used")
            << log({ "GPGGA,123519.00,,,,,0,10,,,,,,," }) << 1 << 0 << QStringList { "status=0", "sol_sv_count=0" };
    QTest::newRow("GGA with a GSA: the GSA names those used")
            << log({ "GPGGA,123519.00,4807.03812,N,01131.00000,E,1,10,0.9,545.4,M,46.9,M,,", "GPGSA,A,3,04,05,,,,,,,,,,,1.7,0.9,1.4" })
            << 1 << 0 << QStringList { "sol_sv_count=2", "used.GPS=2" };
    // No line end follows the long text. The reader has to give up on it, count it once and still
    // find the GGA that begins straight after it.
    QTest::newRow("a sentence longer than any receiver sends")
            << "$GPTXT,01,01,02," + QByteArray(400, 'x') + sentence(Gga) << 1 << 1 << QStringList { "status=10" };
}

void tst_Nmea::receiverQuirks()
{
    QFETCH(QByteArray, input);
    QFETCH(int, epochs);
    QFETCH(int, skipped);
    QFETCH(QStringList, checks);
    Nmea::Stats stats;
    const QVector<Nmea::Epoch> out = Nmea::readAll(input, &stats);
    QCOMPARE(out.size(), epochs);
    QVERIFY2(stats.skipped() == skipped, Nmea::summary(stats).constData());
    // Rows that expect no epoch end here, because last() must not be called on an empty vector.
    if (out.isEmpty())
        return;
    const QJsonObject o = json(out.last());
    for (const QString &check : checks) {
        QString why;
        QVERIFY2(matches(o, check, &why), qPrintable(why + QLatin1String(" in ") + QString::fromUtf8(Nmea::toJson(out.last()))));
    }
}

void tst_Nmea::constellations_data()
{
    QTest::addColumn<QByteArray>("talker");
    // The system id a GSA or GSV may carry; 0 in this table stands for none given.
    QTest::addColumn<int>("systemId");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("system");     // as the satellite table names it
    QTest::addColumn<int>("within");            // the number within its system

    QTest::newRow("GP 5") << QByteArray("GP") << 0 << 5 << QByteArray("GPS") << 5;
    // SBAS numbers 33 and up map to PRNs by adding 87: 40 + 87 = 127, and 33 + 87 = 120 further
    // down. The next row gives the PRN itself and must name the same satellite.
    QTest::newRow("GP 40: SBAS in a GPS list") << QByteArray("GP") << 0 << 40 << QByteArray("SBAS") << 127;
    QTest::newRow("GP 127: SBAS by its PRN") << QByteArray("GP") << 0 << 127 << QByteArray("SBAS") << 127;
    // A number that does not fit the talker's system is placed by its range instead. 70 is no GPS
    // satellite, so it becomes GLONASS slot 70 - 64 = 6.
    QTest::newRow("GP 70: outside GPS, by number") << QByteArray("GP") << 0 << 70 << QByteArray("GLONASS") << 6;
    QTest::newRow("GL 70") << QByteArray("GL") << 0 << 70 << QByteArray("GLONASS") << 6;
    QTest::newRow("GL 6: a slot") << QByteArray("GL") << 0 << 6 << QByteArray("GLONASS") << 6;
    QTest::newRow("GA 7") << QByteArray("GA") << 0 << 7 << QByteArray("GALILEO") << 7;
    // Some systems come either as plain numbers or with an offset, and both forms must give the
    // same satellite. Galileo 307 is 307 - 300 = 7, BeiDou 220 is 220 - 200 = 20, and QZSS 194 is
    // 194 - 192 = 2.
    QTest::newRow("GA 307") << QByteArray("GA") << 0 << 307 << QByteArray("GALILEO") << 7;
    QTest::newRow("GB 20") << QByteArray("GB") << 0 << 20 << QByteArray("BDS") << 20;
    QTest::newRow("BD 220") << QByteArray("BD") << 0 << 220 << QByteArray("BDS") << 20;
    QTest::newRow("GB 59") << QByteArray("GB") << 0 << 59 << QByteArray("BDS") << 59;
    QTest::newRow("GQ 2") << QByteArray("GQ") << 0 << 2 << QByteArray("QZSS") << 2;
    QTest::newRow("QZ 194") << QByteArray("QZ") << 0 << 194 << QByteArray("QZSS") << 2;
    QTest::newRow("GI 3") << QByteArray("GI") << 0 << 3 << QByteArray("NAVIC") << 3;
    QTest::newRow("GN 5") << QByteArray("GN") << 0 << 5 << QByteArray("GPS") << 5;
    QTest::newRow("GN 33") << QByteArray("GN") << 0 << 33 << QByteArray("SBAS") << 120;
    QTest::newRow("GN 96") << QByteArray("GN") << 0 << 96 << QByteArray("GLONASS") << 32;
    QTest::newRow("GN 105: Galileo on some receivers") << QByteArray("GN") << 0 << 105 << QByteArray("GALILEO") << 5;
    QTest::newRow("GN 199") << QByteArray("GN") << 0 << 199 << QByteArray("QZSS") << 7;
    QTest::newRow("GN 201") << QByteArray("GN") << 0 << 201 << QByteArray("BDS") << 1;
    QTest::newRow("GN 336") << QByteArray("GN") << 0 << 336 << QByteArray("GALILEO") << 36;
    QTest::newRow("GN 437") << QByteArray("GN") << 0 << 437 << QByteArray("BDS") << 37;
    // A number in no known range is kept under OTHER with its value, so two unknown satellites
    // stay distinct. Zero and 1000, at the end of the table, are no usable numbers and both give
    // 0.
    QTest::newRow("GN 150: unknown") << QByteArray("GN") << 0 << 150 << QByteArray("OTHER") << 150;
    // A system id takes precedence over the talker, even over a specific one: id 1 turns GL 5 into
    // GPS 5. It gives way when the number does not fit that system's plain numbers: 205 with id 4
    // is resolved by range to BeiDou 5.
    QTest::newRow("system id 3 over GN") << QByteArray("GN") << 3 << 5 << QByteArray("GALILEO") << 5;
    QTest::newRow("system id 4 over GN") << QByteArray("GN") << 4 << 5 << QByteArray("BDS") << 5;
    QTest::newRow("system id 2 with 70") << QByteArray("GN") << 2 << 70 << QByteArray("GLONASS") << 6;
    QTest::newRow("system id 5") << QByteArray("GN") << 5 << 3 << QByteArray("QZSS") << 3;
    QTest::newRow("system id 6") << QByteArray("GN") << 6 << 3 << QByteArray("NAVIC") << 3;
    QTest::newRow("system id 1 over GL") << QByteArray("GL") << 1 << 5 << QByteArray("GPS") << 5;
    QTest::newRow("system id 4 with 205: by number") << QByteArray("GN") << 4 << 205 << QByteArray("BDS") << 5;
    QTest::newRow("an unknown talker") << QByteArray("II") << 0 << 80 << QByteArray("GLONASS") << 16;
    QTest::newRow("number 0") << QByteArray("GP") << 0 << 0 << QByteArray("OTHER") << 0;
    QTest::newRow("number 1000") << QByteArray("GN") << 0 << 1000 << QByteArray("OTHER") << 0;
}

void tst_Nmea::constellations()
{
    QFETCH(QByteArray, talker);
    QFETCH(int, systemId);
    QFETCH(int, number);
    QFETCH(QByteArray, system);
    QFETCH(int, within);
    const Nmea::Satellite s = Nmea::identify(talker, systemId, number);
    QCOMPARE(QByteArray(Nmea::systemName(s.constellation)), system);
    QCOMPARE(s.number, within);
}

void tst_Nmea::solutionCodes_data()
{
    QTest::addColumn<QList<QByteArray>>("sentences");
    QTest::addColumn<int>("status");

    const auto gga = [](const char *q) {
        return "GNGGA,123519.00,4807.03812,N,01131.00000,E," + QByteArray(q) + ",08,0.9,545.4,M,46.9,M,,";
    };
    const auto gns = [](const char *modes) {
        return "GNGNS,123519.00,4807.03812,N,01131.00000,E," + QByteArray(modes) + ",08,0.9,545.4,46.9,,,V";
    };
    const auto rmc = [](const char *status, const char *mode) {
        return "GNRMC,123519.00," + QByteArray(status) + ",4807.03812,N,01131.00000,E,0.0,0.0,230394,,," + QByteArray(mode);
    };
    // Indexed by the GGA quality digit, 0 to 8. Qualities 1 and 3 share the code 10, and 6 to 8
    // count as no fix although the sentence carries a position.
    const int ggaStatus[] = { 0, 10, 20, 10, 40, 50, 0, 0, 0 };
    for (int q = 0; q <= 8; ++q)
        QTest::addRow("GGA quality %d", q) << QList<QByteArray> { gga(QByteArray::number(q)) } << ggaStatus[q];
    QTest::newRow("GGA quality empty") << QList<QByteArray> { gga("") } << 0;
    QTest::newRow("GNS N") << QList<QByteArray> { gns("N") } << 0;
    QTest::newRow("GNS A") << QList<QByteArray> { gns("A") } << 10;
    QTest::newRow("GNS D") << QList<QByteArray> { gns("D") } << 20;
    QTest::newRow("GNS R") << QList<QByteArray> { gns("R") } << 40;
    QTest::newRow("GNS F") << QList<QByteArray> { gns("F") } << 50;
    QTest::newRow("GNS E") << QList<QByteArray> { gns("E") } << 0;
    // A GNS has one mode letter per system, and the best one decides. Best is not the highest
    // code: F outranks A here, but in the next row R (40) outranks F (50).
    QTest::newRow("GNS AAF: the best system") << QList<QByteArray> { gns("AAF") } << 50;
    QTest::newRow("GNS FRN: fixed over float") << QList<QByteArray> { gns("FRN") } << 40;
    QTest::newRow("RMC A without mode") << QList<QByteArray> { rmc("A", "") } << 10;
    QTest::newRow("RMC A D") << QList<QByteArray> { rmc("A", "D") } << 20;
    QTest::newRow("RMC A R") << QList<QByteArray> { rmc("A", "R") } << 40;
    QTest::newRow("RMC A F") << QList<QByteArray> { rmc("A", "F") } << 50;
    // Status and mode must both allow a fix. A valid status with mode N gives 0, and so does
    // status V with mode A in the next row.
    QTest::newRow("RMC A N") << QList<QByteArray> { rmc("A", "N") } << 0;
    QTest::newRow("RMC V A") << QList<QByteArray> { rmc("V", "A") } << 0;
    // When sentences of one epoch disagree, GGA outranks GNS, and GNS outranks RMC. The rank holds
    // even when the higher sentence reports less: a GGA without a fix turns the RMC's 40 into 0.
    QTest::newRow("GGA 0 wins over RMC R") << QList<QByteArray> { rmc("A", "R"), gga("0") } << 0;
    QTest::newRow("GGA 5 wins over GNS R") << QList<QByteArray> { gns("R"), gga("5") } << 50;
    QTest::newRow("GNS D wins over RMC R") << QList<QByteArray> { rmc("A", "R"), gns("D") } << 20;
}

void tst_Nmea::solutionCodes()
{
    QFETCH(QList<QByteArray>, sentences);
    QFETCH(int, status);
    Nmea::Stats stats;
    const QVector<Nmea::Epoch> out = Nmea::readAll(log(sentences), &stats);
    QCOMPARE(stats.skipped(), 0);
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.first().status, status);
    // The sentences in this table carry a valid position whatever their quality, so the position
    // has to be withheld by the status alone.
    QCOMPARE(out.first().hasPosition, status != 0);
}

void tst_Nmea::epochAssembly_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("epochs");    // "utc date used/tracked"

    // The same three epochs are expected of several arrangements below; only the place of the
    // lists relative to the fix changes.
    const QStringList three { "12:00:00.000 1994-03-23 2/5", "12:00:01.000 1994-03-23 3/6", "12:00:02.000 1994-03-23 4/7" };
    QTest::newRow("lists after the fix")
            << fix("120000.00") + lists(2, 5) + fix("120001.00") + lists(3, 6) + fix("120002.00") + lists(4, 7) << three;
    QTest::newRow("lists before the fix")
            << lists(2, 5) + fix("120000.00") + lists(3, 6) + fix("120001.00") + lists(4, 7) + fix("120002.00") << three;
    // The lone second half of a GSV group belongs to an epoch whose fix was not seen. It must
    // neither create an epoch nor make the reader believe that lists come before the fix.
    QTest::newRow("lists after, the log opening inside the lists of an epoch")
            << log({ "GPGSV,2,2,05,05,45,120,40,1" }) + fix("120000.00") + lists(2, 5) + fix("120001.00") + lists(3, 6)
               + fix("120002.00") + lists(4, 7) << three;
    QTest::newRow("lists after, the log opening inside the fix")
            << log({ "GNRMC,115959.00,A,4807.03812,N,01131.00000,E,0.02,,230394,,,R" }) + lists(9, 9) + fix("120000.00") + lists(2, 5)
               + fix("120001.00") + lists(3, 6)
            << QStringList { "11:59:59.000 1994-03-23 9/9", "12:00:00.000 1994-03-23 2/5", "12:00:01.000 1994-03-23 3/6" };
    QTest::newRow("lists between the fix sentences of their epoch")
            << log({ "GNGGA,120000.00,4807.03812,N,01131.00000,E,4,12,0.9,545.4,M,46.9,M,1.0,0000" }) + lists(2, 5)
               + log({ "GNRMC,120000.00,A,4807.03812,N,01131.00000,E,0.02,,230394,,,R" })
               + log({ "GNGGA,120001.00,4807.03812,N,01131.00000,E,4,12,0.9,545.4,M,46.9,M,1.0,0000" }) + lists(3, 6)
               + log({ "GNRMC,120001.00,A,4807.03812,N,01131.00000,E,0.02,,230394,,,R" })
            << QStringList { "12:00:00.000 1994-03-23 2/5", "12:00:01.000 1994-03-23 3/6" };
    // An epoch without lists of its own takes the last ones received, here 2/5 at one and two
    // seconds of age. The fourth epoch has its own lists and uses those.
    QTest::newRow("lists every few epochs are carried over")
            << fix("120000.00") + lists(2, 5) + fix("120001.00") + fix("120002.00") + fix("120003.00") + lists(4, 7)
            << QStringList { "12:00:00.000 1994-03-23 2/5", "12:00:01.000 1994-03-23 2/5", "12:00:02.000 1994-03-23 2/5",
                             "12:00:03.000 1994-03-23 4/7" };
    // At six seconds the lists are too old. Nothing is tracked, and the number used falls back to
    // the GGA's 12.
    QTest::newRow("lists older than five seconds are not")
            << fix("120000.00") + lists(2, 5) + fix("120006.00")
            << QStringList { "12:00:00.000 1994-03-23 2/5", "12:00:06.000 1994-03-23 12/0" };     // 12: the GGA's count
    // Time going back seven seconds drops the lists at once, whatever their age. The midnight case
    // below also goes from a larger time of day to a smaller one, but there just one second has
    // passed and the lists are kept.
    QTest::newRow("a reboot: time goes back, no list is carried, the date is garbage")
            << fix("120010.00") + lists(2, 5) + fix("120003.00", "000000")
            << QStringList { "12:00:10.000 1994-03-23 2/5", "12:00:03.000 null 12/0" };
    QTest::newRow("over midnight")
            << fix("235959.50", "311226") + lists(2, 5) + fix("000000.50", "010127")
            << QStringList { "23:59:59.500 2026-12-31 2/5", "00:00:00.500 2027-01-01 2/5" };
    QTest::newRow("ten epochs a second, with jitter")
            << fix("120000.990") + lists(2, 5) + fix("120001.100") + lists(3, 6) + fix("120001.190") + lists(4, 7)
            << QStringList { "12:00:00.990 1994-03-23 2/5", "12:00:01.100 1994-03-23 3/6", "12:00:01.190 1994-03-23 4/7" };
    // Without a time, a repeated sentence type is what separates epochs: the second GGA opens the
    // third epoch. The lists of the last fix are not carried into epochs without one, hence 0/0.
    QTest::newRow("a fix, then no fix without a time")
            << fix("120000.00") + lists(2, 5) + log({ "GPGGA,,,,,,0,,,,,,,,", "GPRMC,,V,,,,,,,,,,N", "GPGGA,,,,,,0,,,,,,,,", "GPRMC,,V,,,,,,,,,,N" })
            << QStringList { "12:00:00.000 1994-03-23 2/5", "null null 0/0", "null null 0/0" };
    QTest::newRow("no fix without a time, lists with it, then a fix again")
            << log({ "GPGGA,,,,,,0,,,,,,,,", "GPRMC,,V,,,,,,,,,,N", "GPGSA,A,1,,,,,,,,,,,,,,,", "GPGSV,1,1,01,04,,,30" })
               + fix("120000.00") + lists(2, 5) + fix("120001.00") + lists(3, 6)
            << QStringList { "null null 0/1", "12:00:00.000 1994-03-23 2/5", "12:00:01.000 1994-03-23 3/6" };
    // Tracked satellites are held per system. The second epoch receives only GLONASS and adds the
    // GPS group from a second earlier, 8 + 4 = 12.
    QTest::newRow("each system's lists in turn")
            << fix("120000.00") + gsv("GP", 1, 8) + fix("120001.00") + gsv("GL", 65, 4) + fix("120002.00") + gsv("GP", 1, 8)
               + fix("120003.00") + gsv("GL", 65, 4)
            << QStringList { "12:00:00.000 1994-03-23 12/8", "12:00:01.000 1994-03-23 12/12", "12:00:02.000 1994-03-23 12/12",
                             "12:00:03.000 1994-03-23 12/12" };
    // The new GPS group replaces the old one instead of merging with it: 6 + 4 = 10. Merging would
    // leave satellites 07 and 08 counted after they had set.
    QTest::newRow("a newer group of a system replaces its last")
            << fix("120000.00") + gsv("GP", 1, 8) + gsv("GL", 65, 4) + fix("120001.00") + gsv("GP", 1, 6)
            << QStringList { "12:00:00.000 1994-03-23 12/12", "12:00:01.000 1994-03-23 12/10" };
    // Only message 2 of 2 arrives, listing 05 to 08 without a signal. Those four stop counting,
    // while 01 to 04, about which nothing was said, are kept from the group before: 8 - 4 = 4.
    QTest::newRow("a group cut short replaces only what it lists")
            << fix("120000.00") + gsv("GP", 1, 8) + fix("120001.00")
               + log({ "GPGSV,2,2,08,05,45,120,,06,45,120,,07,45,120,,08,45,120," })
            << QStringList { "12:00:00.000 1994-03-23 12/8", "12:00:01.000 1994-03-23 12/4" };
    // Age is measured for each system by itself. At 12:00:06 the GPS group is six seconds old and
    // dropped, while GLONASS was renewed, which leaves 4.
    QTest::newRow("each system's group held for five seconds")
            << fix("120000.00") + gsv("GP", 1, 8) + gsv("GL", 65, 4) + fix("120003.00") + gsv("GL", 65, 4)
               + fix("120006.00") + gsv("GL", 65, 4)
            << QStringList { "12:00:00.000 1994-03-23 12/12", "12:00:03.000 1994-03-23 12/12", "12:00:06.000 1994-03-23 12/4" };
    // Signal ids 1 and 8 each have their own group. The new group for signal 1 drops satellite 02
    // but leaves 03 and 04 of signal 8 alone, so 01, 03 and 04 make 3.
    QTest::newRow("signals of one system are held apart")
            << fix("120000.00") + log({ "GPGSV,1,1,02,01,45,120,40,02,45,120,40,1", "GPGSV,1,1,02,03,45,120,40,04,45,120,40,8" })
               + fix("120001.00") + log({ "GPGSV,1,1,01,01,45,120,40,1" })
            << QStringList { "12:00:00.000 1994-03-23 12/4", "12:00:01.000 1994-03-23 12/3" };
    QTest::newRow("a jump forward") << fix("120000.00") + lists(2, 5) + fix("130000.00") + lists(3, 6)
                                    << QStringList { "12:00:00.000 1994-03-23 2/5", "13:00:00.000 1994-03-23 3/6" };
}

void tst_Nmea::epochAssembly()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, epochs);
    QStringList got;
    for (const Nmea::Epoch &e : Nmea::readAll(input)) {
        const QJsonObject o = json(e);
        // Prints a JSON null as the word null, so a missing time or date can be told from an empty
        // string in the compared text.
        const auto text = [&o](const char *key) { return o.value(key).isNull() ? QStringLiteral("null") : o.value(key).toString(); };
        got << QStringLiteral("%1 %2 %3/%4").arg(text("utc"), text("date"))
                   .arg(o.value("sol_sv_count").toInt()).arg(o.value("sv_count").toInt());
    }
    QCOMPARE(got, epochs);
}

// What a serial port or a pipe delivers comes in pieces of any size: a byte at a time or in
// chunks, the epochs and the counts are those of the whole input.
void tst_Nmea::anySplitGivesTheSameEpochs()
{
    // Contains, besides noise, a GSA cut off by the next sentence and a GGA with a wrong checksum;
    // these are the 2 skipped below. The damaged GGA has the time 12:35:19, so accepting it would
    // add a fourth epoch. The closing GSV has no fix after it and makes none.
    const QByteArray input = "\xff\xfe noise\r\n" + lists(2, 5) + fix("120000.00") + "$GPGSA,A,3,0" + lists(3, 6)
            + sentence(Gga).replace("545.4", "545.5") + fix("120001.00") + "{\"class\":\"TPV\"}\n" + lists(4, 7)
            + fix("120002.00") + log({ "GPGSV,1,1,01,04,,,30" });
    Nmea::Stats whole;
    QVector<QByteArray> expected;
    for (const Nmea::Epoch &e : Nmea::readAll(input, &whole))
        expected << Nmea::toJson(e);
    QCOMPARE(expected.size(), 3);
    QCOMPARE(whole.skipped(), 2);

    // Single bytes put a boundary at each possible place, including between CR and LF and inside a
    // checksum. The larger sizes mix whole and partial sentences in one call.
    for (int chunk : { 1, 2, 7, 64 }) {
        Nmea::Reader reader;
        QVector<QByteArray> got;
        for (int i = 0; i < input.size(); i += chunk) {
            for (const Nmea::Epoch &e : reader.feed(input.constData() + i, std::min(chunk, int(input.size()) - i)))
                got << Nmea::toJson(e);
        }
        // feed() returns an epoch only once later input shows that it is complete. The last one
        // has nothing after it and comes out only through finish().
        for (const Nmea::Epoch &e : reader.finish())
            got << Nmea::toJson(e);
        QCOMPARE(got, expected);
        QCOMPARE(Nmea::summary(reader.stats()), Nmea::summary(whole));
    }
}

void tst_Nmea::joinedAtAnyLineAgreesWithTheWhole_data()
{
    QTest::addColumn<bool>("listsFirst");
    QTest::newRow("lists after the fix") << false;
    QTest::newRow("lists before the fix") << true;
}

// A stream joined at any line (gpsd's raw output attached to, a serial port opened while the
// receiver talks) gives, two seconds on, the epochs of the whole stream: the HDOP and the count
// used that each epoch's GGA and GSA share tell which fix the lists go with.
void tst_Nmea::joinedAtAnyLineAgreesWithTheWhole()
{
    QFETCH(bool, listsFirst);
    QList<QByteArray> lines;
    // Eight epochs, 12:00:10 to 12:00:17, of five lines each. HDOP rises by 0.1 per epoch, and the
    // number used runs 5, 6, 7, 5 and so on. Neighbouring epochs thus differ in both, and lists
    // matched to the wrong fix change the result.
    for (int k = 0; k < 8; ++k) {
        const QByteArray time = "1200" + QByteArray::number(10 + k) + ".00";
        const QByteArray hdop = QByteArray::number(0.8 + 0.1 * k, 'f', 1);
        const int used = 5 + k % 3;
        QByteArray gsa = "GPGSA,A,3";
        for (int i = 1; i <= 12; ++i)
            gsa += ',' + (i <= used ? QByteArray::number(i).rightJustified(2, '0') : QByteArray());
        gsa += ',' + QByteArray::number(1.5 + 0.1 * k, 'f', 1) + ',' + hdop + ",1.1";
        QList<QByteArray> fixes { "GPGGA," + time + ",4807.03812,N,01131.00000,E,1," + QByteArray::number(used) + ',' + hdop
                                          + ",545.4,M,46.9,M,,",
                                  "GPRMC," + time + ",A,4807.03812,N,01131.00000,E,0.02,,230394,,,A" };
        QList<QByteArray> listed { gsa };
        for (const QByteArray &g : gsv("GP", 1, 6 + k % 2).split('\n')) {
            // gsv() returns framed sentences, while `lines` holds bodies that log() frames later.
            // The dollar sign and everything from the asterisk on are cut off, or the frame would
            // be added twice.
            if (!g.isEmpty())
                listed << g.mid(1, g.indexOf('*') - 1);
        }
        lines += listsFirst ? listed + fixes : fixes + listed;
    }
    // Keyed by time because a joined stream lacks the first epochs, so the same index would mean
    // different epochs in the two results.
    QMap<QString, QByteArray> whole;
    for (const Nmea::Epoch &e : Nmea::readAll(log(lines)))
        whole.insert(json(e).value("utc").toString(), Nmea::toJson(e));
    QCOMPARE(whole.size(), 8);

    for (int cut = 1; cut < lines.size(); ++cut) {
        const QVector<Nmea::Epoch> joined = Nmea::readAll(log(lines.mid(cut)));
        int compared = 0;
        for (const Nmea::Epoch &e : joined) {
            // Right after joining, the reader may not yet know whether lists precede or follow
            // their fix. Epochs less than two seconds after the first one are therefore not
            // compared.
            if (e.utcMs < joined.first().utcMs + 2000)
                continue;
            const QString utc = json(e).value("utc").toString();
            QVERIFY2(Nmea::toJson(e) == whole.value(utc), qPrintable(QStringLiteral("joined at line %1: %2, whole: %3")
                     .arg(cut).arg(QString::fromUtf8(Nmea::toJson(e)), QString::fromUtf8(whole.value(utc)))));
            ++compared;
        }
        QVERIFY(compared > 0 || cut >= lines.size() - 3 * 5);
    }
}

void tst_Nmea::currentEpochChangesNothing_data()
{
    QTest::addColumn<QByteArray>("sent");       // up to the receiver's pause after its second epoch
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("lists after the fix")
            << fix("120000.00") + lists(2, 5) + fix("120001.00") + lists(3, 6) << fix("120002.00") + lists(4, 7);
    QTest::newRow("lists before the fix")
            << lists(2, 5) + fix("120000.00") + lists(3, 6) + fix("120001.00") << lists(4, 7) + fix("120002.00");
    // The open epoch here has no time at all, so current() must find it without relying on one.
    QTest::newRow("the fix lost with the time")
            << fix("120000.00") + lists(2, 5) + log({ "GPGGA,,,,,,0,,,,,,,,", "GPRMC,,V,,,,,,,,,,N", "GPGSV,1,1,01,04,,,30" })
            << fix("120002.00") + lists(4, 7);
}

// A live receiver that has gone quiet after its epoch: the open epoch is the one the end of the
// input would give, and asking for it changes none of the epochs that follow.
void tst_Nmea::currentEpochChangesNothing()
{
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, rest);
    const QVector<Nmea::Epoch> whole = Nmea::readAll(sent + rest);
    QCOMPARE(whole.size(), 3);

    Nmea::Reader reader;
    QVector<Nmea::Epoch> got = reader.feed(sent.constData(), sent.size());
    // Two epochs were sent but only the first is returned, since the second may still receive
    // sentences.
    QCOMPARE(got.size(), 1);
    Nmea::Epoch open;
    QVERIFY(reader.current(&open));
    // Compared with the epoch of the uninterrupted input, so current() must already have attached
    // the right lists, in either order of lists and fix.
    QCOMPARE(Nmea::toJson(open), Nmea::toJson(whole.at(1)));
    // Feeding goes on with the same reader after current(). If that call had closed or altered the
    // open epoch, the second epoch would be missing, doubled or different in the comparison below.
    got += reader.feed(rest.constData(), rest.size());
    got += reader.finish();
    QCOMPARE(got.size(), whole.size());
    for (int i = 0; i < got.size(); ++i)
        QCOMPARE(Nmea::toJson(got.at(i)), Nmea::toJson(whole.at(i)));
    // finish() has handed out the last epoch, so none is open any more and current() reports that
    // by returning false.
    QVERIFY(!reader.current(&open));
}

void tst_Nmea::logTimeBetweenEpochs_data()
{
    // Times are milliseconds since midnight: 43200000 is 12:00:00.000.
    QTest::addColumn<int>("fromMs");
    QTest::addColumn<int>("toMs");
    QTest::addColumn<double>("seconds");

    QTest::newRow("one second") << 43200000 << 43201000 << 1.0;
    QTest::newRow("ten a second") << 43200990 << 43201100 << 0.11;
    // The time of day wraps at 86400000 ms: 86400000 - 86399500 + 500 = 1000 ms, which is one
    // second.
    QTest::newRow("over midnight") << 86399500 << 500 << 1.0;
    QTest::newRow("ten seconds") << 43200000 << 43210000 << 10.0;
    // Ten seconds is the longest gap taken as it is. One millisecond more gives 1.0 instead, as do
    // a step back and an unchanged time, so the result is neither zero, negative nor a jump of
    // hours.
    QTest::newRow("a longer jump forward") << 43200000 << 43210001 << 1.0;
    QTest::newRow("a reboot") << 43210000 << 43200000 << 1.0;
    QTest::newRow("the same time") << 43200000 << 43200000 << 1.0;
}

void tst_Nmea::logTimeBetweenEpochs()
{
    QFETCH(int, fromMs);
    QFETCH(int, toMs);
    QFETCH(double, seconds);
    // Only the times are set, as the interval is expected to depend on nothing else in an epoch.
    Nmea::Epoch a, b;
    a.utcMs = fromMs;
    b.utcMs = toMs;
    QCOMPARE(Nmea::secondsBetween(a, b), seconds);
}

CORVANE_TEST_MAIN_APPLESS(tst_Nmea)
#include "tst_nmea.moc"
