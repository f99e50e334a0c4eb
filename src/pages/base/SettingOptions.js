.pragma library

// The option lists of the pages built on SectionSetView: each option is { option: text }, the
// text the option column and the detail column show.

// One option per text of a list (a capability list of the receiver, the device's time zones, ...),
// in the list's order; every entry is shown as a text.
function fromTexts(texts) {
    var options = []
    for (var i = 0; i < texts.length; ++i)
        options.push({ "option": String(texts[i]) })
    return options
}

// The position of the first option whose `key` (its text, "option", when no key is given) is
// exactly `value`; -1 when none is.
function positionOf(options, value, key) {
    var field = key === undefined ? "option" : key
    for (var i = 0; i < options.length; ++i) {
        if (options[i][field] === value)
            return i
    }
    return -1
}
