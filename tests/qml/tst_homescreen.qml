import QtQuick 2.9
import QtTest 1.2
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "qrc:/src/pages/main/HomeScreen.js" as HomeScreen

// What the home screen shows for the states of its model. Without a translator the texts are the
// sources, as the Chinese panel shows them.
TestCase {
    id: testCase

    name: "HomeScreen"

    readonly property var home: GNSS10.MainPageStatusCheck

    function test_workMode_data() {
        return [
            { tag: "base", status: testCase.home.WM_BASE, text: "基准站", showsDataLink: true },
            { tag: "rover", status: testCase.home.WM_ROVER, text: "移动站", showsDataLink: true },
            { tag: "static hides the data link", status: testCase.home.WM_STATIC, text: "静态模式", showsDataLink: false }
        ]
    }

    function test_workMode(row) {
        compare(HomeScreen.workMode(row.status), { "text": row.text, "showsDataLink": row.showsDataLink })
    }

    // A work mode without a text leaves the screen as it is.
    function test_unknownWorkMode_data() {
        return [ { tag: "past the last", status: 3 }, { tag: "negative", status: -1 },
                 { tag: "none yet", status: undefined } ]
    }

    function test_unknownWorkMode(row) {
        compare(HomeScreen.workMode(row.status), null)
    }

    function test_dataLinkText_data() {
        return [
            { tag: "none", link: testCase.home.DT_NO, text: "无数据链" },
            { tag: "radio", link: testCase.home.DT_RADIO, text: "内置电台" },
            { tag: "mobile network", link: testCase.home.DT_MOBILE_NET, text: "移动网络" },
            { tag: "external radio", link: testCase.home.DT_PLUGIN, text: "外置电台" },
            { tag: "dual transmit", link: testCase.home.DT_TW_TRANSMIT, text: "智能双发" },
            { tag: "Bluetooth", link: testCase.home.DT_BLUETOOTH, text: "手簿网络" },
            { tag: "Wi-Fi", link: testCase.home.DT_WIFI, text: "无线网络" },
            { tag: "CSD", link: testCase.home.DT_CSD, text: "CSD" },
            { tag: "Ethernet", link: testCase.home.DT_ETHERNET, text: "ETHERNET" },
            { tag: "RTX", link: testCase.home.DT_RTX, text: "RTX" },
            { tag: "beacon has no text", link: testCase.home.DT_BEACON, text: null },
            { tag: "unknown link", link: 42, text: null }
        ]
    }

    function test_dataLinkText(row) {
        compare(HomeScreen.dataLinkText(row.link), row.text)
    }

    // A beacon link leaves the link shown before on screen; any other link replaces it.
    function test_shownDataLink_data() {
        return [
            { tag: "beacon keeps the link", shown: testCase.home.DT_RADIO, status: testCase.home.DT_BEACON, link: testCase.home.DT_RADIO },
            { tag: "a new link", shown: testCase.home.DT_RADIO, status: testCase.home.DT_WIFI, link: testCase.home.DT_WIFI },
            { tag: "no link replaces a link", shown: testCase.home.DT_WIFI, status: testCase.home.DT_NO, link: testCase.home.DT_NO },
            { tag: "the same link", shown: testCase.home.DT_CSD, status: testCase.home.DT_CSD, link: testCase.home.DT_CSD }
        ]
    }

    function test_shownDataLink(row) {
        compare(HomeScreen.shownDataLink(row.shown, row.status), row.link)
    }

    function test_solution_data() {
        return [
            { tag: "invalid", status: testCase.home.ST_INVALID, text: "无效解", good: false, ppp: false },
            { tag: "single", status: testCase.home.ST_SINGLE, text: "单点解", good: false, ppp: false },
            { tag: "differential", status: testCase.home.ST_DIFF, text: "差分解", good: false, ppp: false },
            { tag: "fixed is good", status: testCase.home.ST_FIX, text: "固定解", good: true, ppp: false },
            { tag: "float", status: testCase.home.ST_FLOAT, text: "浮点解", good: false, ppp: false },
            { tag: "base", status: testCase.home.ST_BASE, text: "基站　", good: false, ppp: false },
            { tag: "PPP converged is good", status: testCase.home.ST_PPP, text: "收敛解", good: true, ppp: true },
            { tag: "PPP converging", status: testCase.home.ST_PPP_CONV, text: "收敛中", good: false, ppp: true },
            { tag: "unknown is invalid", status: 8, text: "无效解", good: false, ppp: false },
            { tag: "negative is invalid", status: -1, text: "无效解", good: false, ppp: false }
        ]
    }

    function test_solution(row) {
        compare(HomeScreen.solution(row.status), { "text": row.text, "good": row.good, "ppp": row.ppp })
    }

    // The beat from a fresh screen: the second row comes with the tenth beat and stays for three,
    // then the first for seven, and so on; the count starts again with each tenth beat.
    function test_beatSequence() {
        var beats = 0
        var first = true
        var rows = ""
        var counts = []
        for (var i = 0; i < 30; ++i) {
            var next = HomeScreen.beat(beats, first)
            beats = next.beats
            first = next.firstRowInView
            rows += first ? "1" : "2"
            counts.push(beats)
        }
        compare(rows, "111111111222111111122211111112")
        compare(counts, [1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0,
                         1, 2, 3, 4, 5, 6, 7, 8, 9, 0])
    }

    // Single beats, from any count and row (a count past ten starts again, keeping the row).
    function test_beat_data() {
        return [
            { tag: "counting on", beats: 4, first: true, next: 5, nextFirst: true },
            { tag: "counting on with the second row", beats: 0, first: false, next: 1, nextFirst: false },
            { tag: "third beat brings the first row", beats: 2, first: false, next: 3, nextFirst: true },
            { tag: "tenth beat brings the second row", beats: 9, first: true, next: 0, nextFirst: false },
            { tag: "a count past ten starts again", beats: 10, first: true, next: 0, nextFirst: true },
            { tag: "far past ten", beats: 57, first: false, next: 0, nextFirst: false }
        ]
    }

    function test_beat(row) {
        compare(HomeScreen.beat(row.beats, row.first), { "beats": row.next, "firstRowInView": row.nextFirst })
    }

    // The power source field holds the character '0' (48) on battery; anything else is external.
    function test_onExternalPower_data() {
        return [
            { tag: "battery", source: 48, external: false },
            { tag: "external", source: 49, external: true },
            { tag: "a zero byte", source: 0, external: true },
            { tag: "any other byte", source: 255, external: true }
        ]
    }

    function test_onExternalPower(row) {
        compare(HomeScreen.onExternalPower(row.source), row.external)
    }

    function test_usbDiskShown() {
        compare(HomeScreen.usbDiskShown(testCase.home.UDISK_ON), true)
        compare(HomeScreen.usbDiskShown(testCase.home.UDISK_OFF), false)
        compare(HomeScreen.usbDiskShown(7), false)
    }
}
