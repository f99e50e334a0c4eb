import QtQuick 2.9
import QtTest 1.2
import "qrc:/src/pages/base/SettingOptions.js" as SettingOptions

// The option lists of the setting pages: a receiver's list of texts as options, and where the
// stored value stands among them.
TestCase {
    id: testCase

    name: "SettingOptions"

    function textsOf(options) {
        return options.map(function (option) { return option.option })
    }

    // Every entry of a receiver's list becomes one option, in its order, shown as a text.
    function test_fromTexts_data() {
        return [
            { tag: "texts in their order", texts: ["UTC+8", "UTC", "UTC-5"], shown: ["UTC+8", "UTC", "UTC-5"] },
            { tag: "numbers shown as texts", texts: [4800, 9600, 19200], shown: ["4800", "9600", "19200"] },
            { tag: "repeats and empty texts kept", texts: ["1 Hz", "", "1 Hz"], shown: ["1 Hz", "", "1 Hz"] },
            { tag: "an empty list", texts: [], shown: [] }
        ]
    }

    function test_fromTexts(row) {
        var options = SettingOptions.fromTexts(row.texts)
        compare(testCase.textsOf(options), row.shown)
        for (var i = 0; i < options.length; ++i)
            compare(typeof options[i].option, "string", "option " + i)
    }

    // A stored value is found only by an exact match; a value the list lacks has no position.
    function test_positionOf_data() {
        var protocols = ["Zentrek", "VQL310", "", "VQL310"]
        return [
            { tag: "a value in the list", texts: protocols, value: "VQL310", position: 1 },
            { tag: "the first of a repeated value", texts: ["a", "b", "b"], value: "b", position: 1 },
            { tag: "the empty text", texts: protocols, value: "", position: 2 },
            { tag: "another case", texts: protocols, value: "vql310", position: -1 },
            { tag: "a trailing space", texts: protocols, value: "Zentrek ", position: -1 },
            { tag: "a prefix", texts: protocols, value: "VQL", position: -1 },
            { tag: "nothing stored", texts: protocols, value: undefined, position: -1 },
            { tag: "an empty list", texts: [], value: "VQL310", position: -1 },
            { tag: "a list of numbers, found by its text", texts: [4800, 9600, 19200], value: "9600", position: 1 }
        ]
    }

    function test_positionOf(row) {
        compare(SettingOptions.positionOf(SettingOptions.fromTexts(row.texts), row.value), row.position)
    }

    // Options that carry a code beside their text (the languages) are found by that code.
    function test_positionOfByKey_data() {
        return [
            { tag: "a code", code: 3, position: 1 },
            { tag: "code zero", code: 0, position: 0 },
            { tag: "a code the list lacks", code: 7, position: -1 },
            { tag: "a text is not the code", code: "English", position: -1 }
        ]
    }

    function test_positionOfByKey(row) {
        var languages = [ { "option": "中文", "code": 0 },
                          { "option": "English", "code": 3 },
                          { "option": "Русский", "code": 2 } ]
        compare(SettingOptions.positionOf(languages, row.code, "code"), row.position)
    }
}
