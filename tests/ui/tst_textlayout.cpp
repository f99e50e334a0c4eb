/*
 * Runs small QML scenes through TextLayout::problems and compares the lines it returns with the
 * ones each scene should give. One method fills a table of named rows, each holding QML items and
 * the expected parts of problem lines; the other runs once per row, wraps the items in a window,
 * shows it and checks the result. Rows share no state, since each run builds its own engine and
 * window.
 */
#include "TestSupport.h"

#include "../../tools/screenshots/TextLayout.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopedPointer>

// The whole-page text check over small windows that each show one fault (or none): what a reviewer
// would call clipped, overlapping or crammed against the edge of its button is reported, and what
// is laid out well is not.
class tst_TextLayout : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the two by name: the slot ending in _data runs first and supplies the rows for
    // the other.
    void reportsWhatAReviewerWould_data();
    void reportsWhatAReviewerWould();
};

void tst_TextLayout::reportsWhatAReviewerWould_data()
{
    QTest::addColumn<QByteArray>("items");          // inside a 400 x 240 window
    QTest::addColumn<QStringList>("expected");      // a part of each problem line, in order

    // The inner quotes belong to the value, because it is pasted into the scene as a QML string
    // literal.
    const QByteArray longText = "\"A text far too long for the room it has\"";
    QTest::newRow("laid out well") << QByteArray(R"(
        Text { x: 10; y: 10; text: "Work mode" }
        Text { x: 200; y: 10; width: 180; horizontalAlignment: Text.AlignRight; text: "Rover" }
        Text { x: 10; y: 40; width: 380; wrapMode: Text.WordWrap; text: "Two words and a few more that wrap onto the next line" }
        Text { x: 10; y: 200; width: 380; height: 30; verticalAlignment: Text.AlignVCenter; text: "Centred" }
    )") << QStringList();
    // The second box spans 0 to 300 and so covers "Left", but its glyphs sit at the right end:
    // painted text must be compared, not item boxes.
    QTest::newRow("right-aligned text beside a left one") << QByteArray(R"(
        Text { x: 0; y: 0; text: "Left" }
        Text { x: 0; y: 0; width: 300; horizontalAlignment: Text.AlignRight; text: "Right" }
    )") << QStringList();
    QTest::newRow("elided") << QByteArray("Text { objectName: \"modeText\"; width: 60; elide: Text.ElideRight; text: ") + longText + " }"
                            << QStringList { "(modeText) is cut short" };
    QTest::newRow("wider than its box") << QByteArray("Text { objectName: \"modeText\"; width: 60; text: ") + longText + " }"
                                        << QStringList { "(modeText) overflows its box by" };
    QTest::newRow("a word longer than its wrapped box") << QByteArray(R"(
        Text { width: 40; wrapMode: Text.WordWrap; text: "Datenverbindungseinstellungen" }
    )") << QStringList { "overflows its box" };
    // The wrapped lines fit the 380 px width, so the expected part pins the sideways excess at 0
    // and leaves only the height over.
    QTest::newRow("taller than its box") << QByteArray(R"(
        Text { width: 380; height: 20; wrapMode: Text.WordWrap; text: "One line and then a second one and a third one, which is more than twenty pixels high" }
    )") << QStringList { "overflows its box by 0 x" };
    // Neither text has an objectName, so the message names them by their parent. The pair is
    // expected once, not once from each side.
    QTest::newRow("two texts on each other") << QByteArray(R"(
        Item { objectName: "row"; Text { x: 10; text: "Base station" } Text { x: 40; text: "Static" } }
    )") << QStringList { "\"Base station\" (a text in row) overlaps \"Static\" (a text in row)" };
    // One text gives two lines here, in this order: the clip cuts it, and it also passes the edge
    // of the painted rectangle.
    QTest::newRow("cut by a clipping parent") << QByteArray(R"(
        Rectangle { objectName: "panel"; width: 80; height: 30; clip: true; Text { text: "Wider than the panel around it" } }
    )") << QStringList { "is clipped by panel by", "px over the edge of its frame panel" };
    QTest::newRow("off the right edge") << QByteArray(R"(
        Text { x: 350; y: 100; text: "Ethernet information" }
    )") << QStringList { "runs off the screen by" };
    // Turned by 180 degrees about its centre, the item maps x 350 to 400 - 350 = 50, and the text
    // then runs left past 0. This fails if positions are taken without the rotation.
    QTest::newRow("off the edge of a turned stack") << QByteArray(R"(
        Item { width: 400; height: 240; rotation: 180; Text { x: 350; y: 100; text: "Ethernet information" } }
    )") << QStringList { "runs off the screen by" };
    // A text inside a button or a highlight keeps 2 px from every edge of it.
    // The edge of a button image is the inner edge of its 2 px outline.
    QTest::newRow("touching the outline of its button") << QByteArray(R"(
        Image { objectName: "resetButton"; source: "qrc:/res/icons/hotreset.png"
                Text { objectName: "resetText"; x: 2; anchors.verticalCenter: parent.verticalCenter; text: "Cold" } }
    )") << QStringList { "\"Cold\" (resetText) is 0.0 px from the edge of its frame resetButton (at least 2 px)" };
    // The text ends 3 px from the image's edge, yet 1.0 px over is expected: the outline's inner
    // edge lies 3 + 1 = 4 px in, as the outline is stretched with the image.
    QTest::newRow("on the outline of a stretched button") << QByteArray(R"(
        Image { objectName: "okButton"; width: 240; height: 88; source: "qrc:/res/icons/select.png"
                Text { anchors.right: parent.right; anchors.rightMargin: 3; anchors.verticalCenter: parent.verticalCenter; text: "OK" } }
    )") << QStringList { "\"OK\" (a text in okButton) reaches 1.0 px over the edge of its frame okButton" };
    QTest::newRow("touching the right edge of a highlight") << QByteArray(R"(
        Rectangle { objectName: "highlight"; x: 10; y: 10; width: 200; height: 44; color: "#19ffffff"
                    Text { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: "Radio" } }
    )") << QStringList { "\"Radio\" (a text in highlight) is 0.0 px from the edge of its frame highlight" };
    QTest::newRow("1 px below the top of a panel") << QByteArray(R"(
        Rectangle { objectName: "box"; x: 10; y: 10; width: 200; height: 60; color: "#19ffffff"; Text { x: 20; y: 1; text: "Port" } }
    )") << QStringList { "is 1.0 px from the edge of its frame box" };
    // Without clip, only the frame line may appear; an additional clipping line would fail the
    // count.
    QTest::newRow("reaching over a highlight it does not clip") << QByteArray(R"(
        Rectangle { objectName: "highlight"; width: 40; height: 44; color: "gray"; Text { x: 10; text: "Wider than it" } }
    )") << QStringList { "(a text in highlight) reaches" };
    // Near misses: a gap of exactly 2 px passes, x 4 on the image is 2 px of outline plus 2 px of
    // room, a transparent rectangle is no frame, and a label at y 48 lies wholly below its 40 px
    // parent.
    QTest::newRow("2 px inside, an unpainted row, a label under its icon") << QByteArray(R"(
        Rectangle { x: 10; y: 10; width: 200; height: 44; color: "gray"; Text { x: 2; y: 2; text: "Two pixels in" } }
        Image { x: 250; y: 10; source: "qrc:/res/icons/cancel.png"; Text { x: 4; anchors.verticalCenter: parent.verticalCenter; text: "Cancel" } }
        Rectangle { x: 10; y: 60; width: 200; height: 44; color: "transparent"; Text { text: "Row" } }
        Rectangle { x: 10; y: 120; width: 40; height: 40; color: "gray"; Text { y: 48; text: "Label" } }
    )") << QStringList();
    // Each unseen text would overlap "Shown", overflow its 5 px box or lie past x 400 if it
    // counted. The opacity of 0 is set on the parent, so it has to be followed down to the text.
    QTest::newRow("hidden, transparent, empty and off-screen texts") << QByteArray(R"(
        Text { x: 10; text: "Shown" }
        Text { x: 10; visible: false; text: "Hidden" }
        Item { opacity: 0; Text { x: 10; text: "Faded out" } }
        Text { x: 10; color: "transparent"; text: "Transparent" }
        Text { x: 10; width: 5; text: "  " }
        Text { x: 410; width: 5; text: "The next page of the ring" }
        Text { x: 430; text: "And its neighbour" }
    )") << QStringList();
}

void tst_TextLayout::reportsWhatAReviewerWould()
{
    QFETCH(QByteArray, items);
    QFETCH(QStringList, expected);
    // Declared before the component and the created object, so that it is destroyed after both.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The base URL is empty, so a scene has to name its images by full qrc: URLs.
    component.setData("import QtQuick 2.9\nimport QtQuick.Window 2.2\n"
                      "Window { width: 400; height: 240; visible: true; color: \"black\"\n"
                      + items + "\n}", QUrl());
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(object.data());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    const QStringList problems = TextLayout::problems(window->contentItem(), QRectF(0, 0, 400, 240));
    // The count comes first: it makes an empty expected list mean no problem at all, and keeps
    // problems.at(i) below within range.
    QVERIFY2(problems.size() == expected.size(), qPrintable(problems.join(QLatin1Char('\n'))));
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(problems.at(i).contains(expected.at(i)), qPrintable(problems.at(i)));
}

CORVANE_TEST_MAIN_GUI(tst_TextLayout)
#include "tst_textlayout.moc"
