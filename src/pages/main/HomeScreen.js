.pragma library
.import Quarvelin.Quick.Controls 1.0 as GNSS10

// What the home screen shows for the states of its model (MainPageStatusCheck): the texts of the
// work mode, the data link and the solution, the beat of the constellation rows, and the few other
// choices it makes. The texts are translated when they are asked for, so that a screen written
// again after a change of language shows them in the new one; they are the home screen's, in its
// translation context "MainPage" like every other text its documents show.

var Home = GNSS10.MainPageStatusCheck

// The work modes with a text, and whether the data link shows beside it (not in static mode).
var workModes = [
    [Home.WM_BASE, QT_TRANSLATE_NOOP("MainPage", "基准站"), true],
    [Home.WM_ROVER, QT_TRANSLATE_NOOP("MainPage", "移动站"), true],
    [Home.WM_STATIC, QT_TRANSLATE_NOOP("MainPage", "静态模式"), false]
]

// The data links with a text. A beacon link has none: the screen goes on showing the link before.
var dataLinks = [
    [Home.DT_NO, QT_TRANSLATE_NOOP("MainPage", "无数据链")],
    [Home.DT_BLUETOOTH, QT_TRANSLATE_NOOP("MainPage", "手簿网络")],
    [Home.DT_CSD, QT_TRANSLATE_NOOP("MainPage", "CSD")],
    [Home.DT_ETHERNET, QT_TRANSLATE_NOOP("MainPage", "ETHERNET")],
    [Home.DT_MOBILE_NET, QT_TRANSLATE_NOOP("MainPage", "移动网络")],
    [Home.DT_PLUGIN, QT_TRANSLATE_NOOP("MainPage", "外置电台")],
    [Home.DT_RADIO, QT_TRANSLATE_NOOP("MainPage", "内置电台")],
    [Home.DT_RTX, QT_TRANSLATE_NOOP("MainPage", "RTX")],
    [Home.DT_TW_TRANSMIT, QT_TRANSLATE_NOOP("MainPage", "智能双发")],
    [Home.DT_WIFI, QT_TRANSLATE_NOOP("MainPage", "无线网络")]
]

// The solutions: their text, whether it is a good one (green; red otherwise) and whether it is a
// precise point positioning solution (the PPP label shows over it). Any other state is invalid.
var solutions = [
    [Home.ST_BASE, QT_TRANSLATE_NOOP("MainPage", "基站　"), false, false],
    [Home.ST_DIFF, QT_TRANSLATE_NOOP("MainPage", "差分解"), false, false],
    [Home.ST_FIX, QT_TRANSLATE_NOOP("MainPage", "固定解"), true, false],
    [Home.ST_FLOAT, QT_TRANSLATE_NOOP("MainPage", "浮点解"), false, false],
    [Home.ST_SINGLE, QT_TRANSLATE_NOOP("MainPage", "单点解"), false, false],
    [Home.ST_PPP, QT_TRANSLATE_NOOP("MainPage", "收敛解"), true, true],
    [Home.ST_PPP_CONV, QT_TRANSLATE_NOOP("MainPage", "收敛中"), false, true]
]
var invalidSolution = QT_TRANSLATE_NOOP("MainPage", "无效解")

function rowOf(table, state) {
    for (var i = 0; i < table.length; ++i) {
        if (table[i][0] === state)
            return table[i]
    }
    return null
}

// The work mode's text and whether the data link shows, as { text, showsDataLink }; null for a
// state without a text (the screen keeps what it shows).
function workMode(status) {
    var row = rowOf(workModes, status)
    return row ? { "text": qsTranslate("MainPage", row[1]), "showsDataLink": row[2] } : null
}

// The data link's text; null for a link without one (the screen keeps what it shows).
function dataLinkText(link) {
    var row = rowOf(dataLinks, link)
    return row ? qsTranslate("MainPage", row[1]) : null
}

// The link the screen shows after the model reports `status`: a beacon link leaves `shown`.
function shownDataLink(shown, status) {
    return status === Home.DT_BEACON ? shown : status
}

// The solution as { text, good, ppp }.
function solution(status) {
    var row = rowOf(solutions, status)
    if (!row)
        return { "text": qsTranslate("MainPage", invalidSolution), "good": false, "ppp": false }
    return { "text": qsTranslate("MainPage", row[1]), "good": row[2], "ppp": row[3] }
}

// One beat (about a second) of the constellation rows, from `beats` counted so far and the row in
// view: the first row for 10 beats, then the second for 3, alternating. Returns the new count and
// row as { beats, firstRowInView }.
function beat(beats, firstRowInView) {
    var n = beats + 1
    var first = firstRowInView
    if (n === 3) {
        first = true
    } else if (n === 10) {
        first = false
        n = 0
    } else if (n > 10) {
        n = 0
    }
    return { "beats": n, "firstRowInView": first }
}

// True while the receiver runs on external power (the power source field holds '0' on battery).
function onExternalPower(powerSource) {
    return powerSource !== 48
}

// True while a USB disk is in.
function usbDiskShown(status) {
    return status === Home.UDISK_ON
}
