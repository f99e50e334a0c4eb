// libFuzzer target: the NMEA reader of receiver-sim, which takes a receiver's serial output, a log
// or a pipe, all untrusted. Built with AddressSanitizer and UndefinedBehaviorSanitizer; a few
// rules that hold for every input are checked as well, and a broken one stops the run like a
// sanitizer finding.
//
// Input: byte 0 chooses the size of the pieces the rest is fed in (1 to 256 bytes), as a serial
// port delivers what it has; the rest is the byte stream.

#include "../../tools/receiver-sim/NmeaParser.h"
#include "core/StatusCodes.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_nmea: %s\n", what);
        std::abort();
    }
}

bool countsAgree(const Nmea::Epoch &e)
{
    const QJsonObject o = QJsonDocument::fromJson(Nmea::toJson(e)).object();
    int used = 0, tracked = 0;
    for (int i = 0; i < Nmea::CountSlots; ++i) {
        used += o.value("used").toObject().value(Nmea::countKey(i)).toInt();
        tracked += o.value("tracked").toObject().value(Nmea::countKey(i)).toInt();
    }
    // Without a GSA the number used is the one the GGA reports, of no named system.
    const int solution = used > 0 ? used : std::max(0, e.reportedUsed);
    return o.size() == 11 && o.value("sol_sv_count").toInt() == solution && o.value("sv_count").toInt() == tracked
            && used == e.used.size() && tracked == e.tracked.size() && o.value("utc").isNull() == !e.hasTime;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int piece = data[0] + 1;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));

    Nmea::Stats whole;
    const QVector<Nmea::Epoch> expected = Nmea::readAll(bytes, &whole);

    // After a piece that ends a line the open epoch is looked at, as a live receiver's pause makes
    // the simulator do; that must change nothing of what follows.
    Nmea::Reader reader;
    QVector<Nmea::Epoch> got, open;
    for (int i = 0; i < bytes.size(); i += piece) {
        const int n = std::min(piece, int(bytes.size()) - i);
        got += reader.feed(bytes.constData() + i, n);
        Nmea::Epoch e;
        if (bytes.at(i + n - 1) == '\n' && reader.current(&e))
            open << e;
    }
    got += reader.finish();

    check(got.size() == expected.size(), "the pieces give another number of epochs");
    for (int i = 0; i < got.size(); ++i)
        check(Nmea::toJson(got.at(i)) == Nmea::toJson(expected.at(i)), "the pieces give another epoch");
    check(Nmea::summary(reader.stats()) == Nmea::summary(whole), "the pieces give other counts");
    check(whole.skipped() <= whole.sentences + 1, "more sentences skipped than began");
    for (const Nmea::Epoch &e : expected + open) {
        check(e.utcMs >= 0 && e.utcMs < 86400000, "a time of day outside the day");
        check(!e.hasPosition || (std::fabs(e.latitude) <= 90 && std::fabs(e.longitude) <= 180), "a position off the earth");
        check(e.status == StatusCodes::NoSolutionCode || Nmea::solutionCodesBestFirst().contains(e.status), "an unknown solution code");
        check(e.status != StatusCodes::NoSolutionCode || (!e.hasPosition && e.solutionSvCount() == 0),
              "a position or satellites used without a solution");
        check(countsAgree(e), "the JSON counts disagree with the lists");
    }
    return 0;
}
