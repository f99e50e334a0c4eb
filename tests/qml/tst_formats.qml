import QtQuick 2.9
import QtTest 1.2
import "qrc:/src/style/Formats.js" as Formats

// How the pages write the receiver's numbers, whatever a segment holds.
TestCase {
    name: "Formats"

    // Satellite counts: two digits, bounded to what two digits can show.
    function test_countText_data() {
        return [
            { tag: "none", count: 0, text: "00" },
            { tag: "one digit gets its zero", count: 7, text: "07" },
            { tag: "two digits", count: 12, text: "12" },
            { tag: "the largest", count: 99, text: "99" },
            { tag: "more than two digits", count: 100, text: "99" },
            { tag: "absurdly many", count: 2147483647, text: "99" },
            { tag: "negative", count: -3, text: "00" },
            { tag: "a fraction is cut", count: 7.9, text: "07" },
            { tag: "not a number", count: NaN, text: "00" },
            { tag: "no value", count: undefined, text: "00" },
            { tag: "a number as text", count: "5", text: "05" },
            { tag: "text that is no number", count: "x", text: "00" }
        ]
    }

    function test_countText(row) {
        compare(Formats.countText(row.count), row.text)
    }

    // Battery charges: whole per cent from 0 to 100.
    function test_chargePercent_data() {
        return [
            { tag: "empty", charge: 0, percent: 0 },
            { tag: "half", charge: 50, percent: 50 },
            { tag: "full", charge: 100, percent: 100 },
            { tag: "above full", charge: 101, percent: 100 },
            { tag: "far above full", charge: 255, percent: 100 },
            { tag: "negative", charge: -1, percent: 0 },
            { tag: "a fraction is cut", charge: 99.9, percent: 99 },
            { tag: "not a number", charge: NaN, percent: 0 },
            { tag: "a number as text", charge: "42", percent: 42 }
        ]
    }

    function test_chargePercent(row) {
        compare(Formats.chargePercent(row.charge), row.percent)
    }

    // A float32 field shows the digits a float carries, not the double it widens to.
    function test_floatText_data() {
        return [
            { tag: "a stored 2335.7", value: Math.fround(2335.7), text: "2335.7" },
            { tag: "a stored 0.1", value: Math.fround(0.1), text: "0.1" },
            { tag: "a stored -12.34", value: Math.fround(-12.34), text: "-12.34" },
            { tag: "a whole number", value: 7456, text: "7456" },
            { tag: "zero", value: 0, text: "0" },
            { tag: "six digits kept", value: Math.fround(1234.5678), text: "1234.57" },
            { tag: "not a number", value: NaN, text: "NaN" },
            { tag: "infinite", value: Infinity, text: "Infinity" },
            { tag: "negative infinite", value: -Infinity, text: "-Infinity" }
        ]
    }

    function test_floatText(row) {
        compare(Formats.floatText(row.value), row.text)
    }
}
