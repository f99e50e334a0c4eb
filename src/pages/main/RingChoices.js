.pragma library

// The rules by which the work mode and data link pages turn the receiver's lists of codes into
// the choices of their wheels. A choice is an object whose `index` is its receiver code.

// The choices of `codes`, in the order of `codes`: one choice per code that has one (a code
// offered twice gives its choice twice); codes without a choice are skipped.
function choicesInListOrder(choices, codes) {
    var list = []
    for (var i = 0; i < codes.length; ++i) {
        for (var j = 0; j < choices.length; ++j) {
            if (choices[j].index === codes[i]) {
                list.push(choices[j])
                break
            }
        }
    }
    return list
}

// Marks each choice `visible` when its code is offered and returns the visible choices in the
// order of `choices`, whatever the order of `codes`.
function offeredInTableOrder(choices, codes) {
    var list = []
    for (var i = 0; i < choices.length; ++i) {
        choices[i].visible = codes.indexOf(choices[i].index) >= 0
        if (choices[i].visible)
            list.push(choices[i])
    }
    return list
}

// True when both lists hold the same choices (the same objects) in the same order.
function sameChoices(a, b) {
    if (a.length !== b.length)
        return false
    for (var i = 0; i < a.length; ++i) {
        if (a[i] !== b[i])
            return false
    }
    return true
}

// The position of the choice with code `code` in `list`; `fallback` when no choice has it. A
// fallback that no longer lies inside the list is moved onto its last choice (0 for an empty list).
function positionOf(list, code, fallback) {
    for (var i = 0; i < list.length; ++i) {
        if (list[i].index === code)
            return i
    }
    if (fallback >= list.length)
        return Math.max(0, list.length - 1)
    return Math.max(0, fallback)
}

// One step through a wheel of `count` choices, wrapping at both ends.
function step(position, delta, count) {
    if (count <= 0)
        return 0
    return ((position + delta) % count + count) % count
}
