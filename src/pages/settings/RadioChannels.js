.pragma library

// The radio page's channel arithmetic. The channels of a protocol are shown in six groups: of 10
// channels (1~10 .. 51~60) for a 60-channel protocol, of 20 channels (1~20 .. 101~120) for every
// other channel count.

var GroupCount = 6

// Channels per group for a protocol with `channelCount` channels.
function channelsPerGroup(channelCount) {
    return channelCount === 60 ? 10 : 20
}

// The texts of the six groups: "1~10", "11~20", ... or "1~20", "21~40", ...
function groupTexts(channelsPerGroup) {
    var texts = []
    for (var g = 0; g < GroupCount; ++g)
        texts.push((g * channelsPerGroup + 1) + "~" + ((g + 1) * channelsPerGroup))
    return texts
}

// The channel numbers of group `group`, as decimal texts.
function groupChannels(group, channelsPerGroup) {
    var texts = []
    for (var c = group * channelsPerGroup + 1; c <= (group + 1) * channelsPerGroup; ++c)
        texts.push(String(c))
    return texts
}

// The stored channel as the page shows it: a channel outside 1..60 (60-channel protocol) or
// 1..120 (every other protocol) is shown as channel 1.
function shownChannel(channel, channelCount) {
    var highest = channelCount === 60 ? 60 : 120
    if (!(channel >= 1 && channel <= highest))
        return 1
    return Math.floor(channel)
}

// Everything the page shows for a stored channel on a protocol with `channelCount` channels: the
// group texts, the group of the channel, that group's channel texts and the channel's place in them.
function channelPlan(channelCount, storedChannel) {
    var perGroup = channelsPerGroup(channelCount)
    var channel = shownChannel(storedChannel, channelCount)
    var group = Math.floor((channel - 1) / perGroup)
    return {
        "channelsPerGroup": perGroup,
        "groups": groupTexts(perGroup),
        "group": group,
        "channels": groupChannels(group, perGroup),
        "channelPosition": channel - group * perGroup - 1
    }
}
