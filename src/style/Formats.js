.pragma library

// How the pages write the numbers the receiver publishes. Each takes whatever the segment holds
// (a number, a text, NaN, a value out of range) and gives the text or number the panel shows.

// A satellite count as the panel shows it: two digits ("07", "12"). A count that cannot be
// true (negative, or more than two digits from a hostile segment) shows bounded, "00" or "99".
function countText(count) {
    var n = Math.min(99, Math.max(0, Math.floor(Number(count) || 0)))
    return n < 10 ? "0" + n : String(n)
}

// A battery charge in percent as the gauges show it: 0 to 100, whatever the segment holds.
function chargePercent(charge) {
    return Math.min(100, Math.max(0, Math.floor(Number(charge) || 0)))
}

// A float32 field as text with the digits a float carries (six significant ones), so that a
// stored 2335.7 shows as 2335.7 and not as the double it widens to (2335.7001953125).
function floatText(value) {
    var n = Number(value)
    return isFinite(n) ? String(Number(n.toPrecision(6))) : String(n)
}
