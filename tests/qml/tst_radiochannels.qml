import QtQuick 2.9
import QtTest 1.2
import "qrc:/src/pages/settings/RadioChannels.js" as RadioChannels

// The radio page's channels: six groups of 10 channels for a 60-channel protocol, of 20 for any
// other, and the stored channel shown in its group (channel 1 when the protocol cannot hold it).
TestCase {
    id: testCase

    name: "RadioChannels"

    function test_channelsPerGroup_data() {
        return [
            { tag: "60 channels", count: 60, perGroup: 10 },
            { tag: "120 channels", count: 120, perGroup: 20 },
            { tag: "16 channels", count: 16, perGroup: 20 },
            { tag: "61 channels", count: 61, perGroup: 20 },
            { tag: "no protocol", count: 0, perGroup: 20 }
        ]
    }

    function test_channelsPerGroup(row) {
        compare(RadioChannels.channelsPerGroup(row.count), row.perGroup)
    }

    function test_groupTexts_data() {
        return [
            { tag: "groups of 10", perGroup: 10, texts: ["1~10", "11~20", "21~30", "31~40", "41~50", "51~60"] },
            { tag: "groups of 20", perGroup: 20, texts: ["1~20", "21~40", "41~60", "61~80", "81~100", "101~120"] }
        ]
    }

    function test_groupTexts(row) {
        compare(RadioChannels.groupTexts(row.perGroup), row.texts)
    }

    function test_groupChannels_data() {
        return [
            { tag: "first group of 10", group: 0, perGroup: 10, first: "1", last: "10" },
            { tag: "last group of 10", group: 5, perGroup: 10, first: "51", last: "60" },
            { tag: "second group of 20", group: 1, perGroup: 20, first: "21", last: "40" },
            { tag: "last group of 20", group: 5, perGroup: 20, first: "101", last: "120" }
        ]
    }

    // A group's channels are its whole range, one decimal text each, counting up by one.
    function test_groupChannels(row) {
        var channels = RadioChannels.groupChannels(row.group, row.perGroup)
        compare(channels.length, row.perGroup)
        compare(channels[0], row.first)
        compare(channels[channels.length - 1], row.last)
        for (var i = 1; i < channels.length; ++i)
            compare(Number(channels[i]), Number(channels[i - 1]) + 1, "channel " + i)
    }

    // What a stored channel shows as: the receiver's value when the protocol holds it, otherwise 1.
    function test_shownChannel_data() {
        return [
            { tag: "first of 60", channel: 1, count: 60, shown: 1 },
            { tag: "last of 60", channel: 60, count: 60, shown: 60 },
            { tag: "61 of 60", channel: 61, count: 60, shown: 1 },
            { tag: "last of 120", channel: 120, count: 120, shown: 120 },
            { tag: "121 of 120", channel: 121, count: 120, shown: 1 },
            { tag: "100 of a 16-channel protocol", channel: 100, count: 16, shown: 100 },
            { tag: "none stored", channel: 0, count: 120, shown: 1 },
            { tag: "negative", channel: -5, count: 120, shown: 1 },
            { tag: "an unsigned -1", channel: 4294967295, count: 60, shown: 1 },
            { tag: "not a number", channel: NaN, count: 120, shown: 1 },
            { tag: "nothing read", channel: undefined, count: 120, shown: 1 },
            { tag: "a fraction", channel: 12.7, count: 120, shown: 12 },
            { tag: "a fraction below 1", channel: 0.5, count: 120, shown: 1 },
            { tag: "a fraction past the last", channel: 60.5, count: 60, shown: 1 }
        ]
    }

    function test_shownChannel(row) {
        compare(RadioChannels.shownChannel(row.channel, row.count), row.shown)
    }

    function test_channelPlan_data() {
        return [
            { tag: "last of the first group of 10", count: 60, channel: 10, group: 0, position: 9 },
            { tag: "first of the second group of 10", count: 60, channel: 11, group: 1, position: 0 },
            { tag: "last of 60", count: 60, channel: 60, group: 5, position: 9 },
            { tag: "last of the first group of 20", count: 120, channel: 20, group: 0, position: 19 },
            { tag: "first of the second group of 20", count: 120, channel: 21, group: 1, position: 0 },
            { tag: "last of 120", count: 120, channel: 120, group: 5, position: 19 },
            { tag: "61 of 60: channel 1", count: 60, channel: 61, group: 0, position: 0 },
            { tag: "nothing stored: channel 1", count: 16, channel: undefined, group: 0, position: 0 }
        ]
    }

    // The group and place the page shows for a stored channel, and the lists it shows them in.
    function test_channelPlan(row) {
        var plan = RadioChannels.channelPlan(row.count, row.channel)
        var perGroup = RadioChannels.channelsPerGroup(row.count)
        compare(plan.channelsPerGroup, perGroup)
        compare(plan.groups, RadioChannels.groupTexts(perGroup))
        compare(plan.group, row.group)
        compare(plan.channelPosition, row.position)
        compare(plan.channels, RadioChannels.groupChannels(row.group, perGroup))
    }

    function test_everyChannelInItsGroup_data() {
        return [ { tag: "60 channels", count: 60, highest: 60 },
                 { tag: "120 channels", count: 120, highest: 120 } ]
    }

    // Every channel the protocol holds is shown as itself, at its place in the group whose text
    // names its range.
    function test_everyChannelInItsGroup(row) {
        for (var channel = 1; channel <= row.highest; ++channel) {
            var plan = RadioChannels.channelPlan(row.count, channel)
            compare(plan.channels[plan.channelPosition], String(channel), "channel " + channel)
            var range = plan.groups[plan.group].split("~")
            verify(Number(range[0]) <= channel && channel <= Number(range[1]),
                   "channel " + channel + " in " + plan.groups[plan.group])
        }
    }
}
