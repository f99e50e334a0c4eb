#pragma once

// The receiver a UI test starts from, written before its panel starts: every segment zero, as
// freshly created, then each code it is given, as a test's init() does:
//     FreshReceiver(m_panel).language('0').workMode('2').dataLink('2');
// Making one also forgets the QML warnings the test before left, so that a test's cleanup() checks
// only its own.

class PanelHarness;

class FreshReceiver
{
public:
    explicit FreshReceiver(PanelHarness &panel);

    FreshReceiver &language(char code);
    FreshReceiver &workMode(char code);
    FreshReceiver &dataLink(char code);
};
