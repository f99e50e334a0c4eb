import QtQuick 2.9
import QtTest 1.2
import "qrc:/src/pages/main/RingChoices.js" as RingChoices

// The wheels of the work mode and data link pages: which of their choices the receiver's code
// lists offer, in which order, where the wheel stands and how it turns.
TestCase {
    id: testCase

    name: "RingChoices"

    // A wheel's table of choices, made anew for every case (offeredInTableOrder marks them).
    function makeChoices() {
        return [ { "index": 0, "name": "rover" },
                 { "index": 1, "name": "base" },
                 { "index": 2, "name": "static" },
                 { "index": 5, "name": "relay" } ]
    }

    function namesOf(list) {
        return list.map(function (choice) { return choice.name })
    }

    // The work mode page lists the modes in the order the receiver offers them.
    function test_choicesInListOrder_data() {
        return [
            { tag: "the receiver's order", codes: [2, 0, 1], names: ["static", "rover", "base"] },
            { tag: "unknown codes skipped", codes: [9, 1, -1, 5], names: ["base", "relay"] },
            { tag: "a code offered twice", codes: [1, 1], names: ["base", "base"] },
            { tag: "nothing offered", codes: [], names: [] },
            { tag: "only unknown codes", codes: [3, 4], names: [] }
        ]
    }

    function test_choicesInListOrder(row) {
        var choices = testCase.makeChoices()
        var list = RingChoices.choicesInListOrder(choices, row.codes)
        compare(testCase.namesOf(list), row.names)
        for (var i = 0; i < list.length; ++i)
            verify(choices.indexOf(list[i]) >= 0, "choice " + i + " is one of the table's objects")
    }

    // The data link page keeps its own order, shows only what the receiver offers, and hides a
    // choice that is no longer offered.
    function test_offeredInTableOrder_data() {
        return [
            { tag: "table order whatever the codes' order", codes: [5, 2, 0], names: ["rover", "static", "relay"] },
            { tag: "a code offered twice shown once", codes: [1, 1, 0], names: ["rover", "base"] },
            { tag: "unknown codes", codes: [7, 2], names: ["static"] },
            { tag: "nothing offered", codes: [], names: [] }
        ]
    }

    function test_offeredInTableOrder(row) {
        var choices = testCase.makeChoices()
        // Everything was on show before this list came.
        RingChoices.offeredInTableOrder(choices, [0, 1, 2, 5])
        var list = RingChoices.offeredInTableOrder(choices, row.codes)
        compare(testCase.namesOf(list), row.names)
        for (var i = 0; i < choices.length; ++i)
            compare(choices[i].visible, row.names.indexOf(choices[i].name) >= 0, choices[i].name + " visible")
    }

    // The data link page rebuilds its wheel only when the offered choices changed.
    function test_sameChoices_data() {
        return [
            { tag: "the same choices", a: [0, 1, 2], b: [0, 1, 2], same: true },
            { tag: "both empty", a: [], b: [], same: true },
            { tag: "another order", a: [0, 1], b: [1, 0], same: false },
            { tag: "one more", a: [0, 1], b: [0, 1, 2], same: false },
            { tag: "one fewer", a: [0, 1, 2], b: [0, 1], same: false },
            { tag: "equal copies are other choices", a: [0, 1], b: [0, 1], copies: true, same: false }
        ]
    }

    function test_sameChoices(row) {
        var choices = testCase.makeChoices()
        var copies = testCase.makeChoices()
        var a = row.a.map(function (i) { return choices[i] })
        var b = row.b.map(function (i) { return (row.copies ? copies : choices)[i] })
        compare(RingChoices.sameChoices(a, b), row.same)
        compare(RingChoices.sameChoices(b, a), row.same)
    }

    // Where the wheel stands for the receiver's current code.
    function test_positionOf_data() {
        return [
            { tag: "the current code", shown: [0, 1, 2, 3], code: 2, fallback: 0, position: 2 },
            { tag: "the first of two equal codes", shown: [1, 1, 1], code: 1, fallback: 2, position: 0 },
            { tag: "unknown code: the fallback", shown: [0, 1, 2], code: 9, fallback: 1, position: 1 },
            { tag: "fallback past the end: the last", shown: [0, 1, 2], code: 9, fallback: 3, position: 2 },
            { tag: "fallback far past the end", shown: [0], code: 9, fallback: 50, position: 0 },
            { tag: "negative fallback: the first", shown: [0, 1], code: 9, fallback: -1, position: 0 },
            { tag: "empty wheel", shown: [], code: 0, fallback: 0, position: 0 },
            { tag: "empty wheel, fallback set", shown: [], code: 0, fallback: 4, position: 0 },
            { tag: "no code yet", shown: [0, 1, 2], code: undefined, fallback: 1, position: 1 }
        ]
    }

    function test_positionOf(row) {
        var choices = testCase.makeChoices()
        var list = row.shown.map(function (i) { return choices[i] })
        compare(RingChoices.positionOf(list, row.code, row.fallback), row.position)
    }

    // Up and down turn the wheel one choice and go round at both ends.
    function test_step_data() {
        return [
            { tag: "down", position: 0, delta: 1, count: 4, to: 1 },
            { tag: "up", position: 2, delta: -1, count: 4, to: 1 },
            { tag: "down from the last to the first", position: 3, delta: 1, count: 4, to: 0 },
            { tag: "up from the first to the last", position: 0, delta: -1, count: 4, to: 3 },
            { tag: "one choice stays", position: 0, delta: -1, count: 1, to: 0 },
            { tag: "more than a turn back", position: 1, delta: -7, count: 3, to: 0 },
            { tag: "more than a turn on", position: 2, delta: 5, count: 3, to: 1 },
            { tag: "no choices", position: 2, delta: 1, count: 0, to: 0 },
            { tag: "a negative count", position: 2, delta: -1, count: -3, to: 0 }
        ]
    }

    function test_step(row) {
        compare(RingChoices.step(row.position, row.delta, row.count), row.to)
    }
}
