pragma Singleton
import QtQuick 2.9

// The pages' style: every size, colour and font they share. How the pages move is
// Navigation's, how they write numbers Formats.js's, which icon shows a state StatusIcons.js's.
QtObject {
    id: uiStyle

    // ---- Sizes
    readonly property int width: 400
    readonly property int height: 240

    // The family every text asks for (start-up lets it resolve to the application font).
    readonly property string fontFamily: "Microsoft YaHei"
    // A text inside a button or a highlight keeps textInset pixels of air from its frame (inside a
    // button image's outline, buttonOutline wide) and shrinks down to smallestTextSize before it is
    // elided (FramedText).
    readonly property int textInset: 4
    readonly property int buttonOutline: 2
    readonly property int smallestTextSize: 12

    // ---- Colours (#aarrggbb where an alpha is given)
    readonly property color colorBackground: "black"
    readonly property color colorGreen: "#00ff00"
    readonly property color colorRed: "#ff0000"
    readonly property color colorBlue: "#00c3ff"
    readonly property color colorGray: "#19ffffff"
    readonly property color colorGray2: "#b3ffffff"
    readonly property color colorWhite: "#ffffff"
    readonly property color colorTransparent: "#00000000"
    // Constellation letters of the home screen and the track of the storage bar.
    readonly property color colorGalileo: "#e66bff"
    readonly property color colorQzss: "#00ffd2"
    readonly property color colorIrnss: "#ffb300"
    readonly property color colorSbas: "#ff6d93"
    readonly property color colorBarTrack: "#66ffffff"
}
