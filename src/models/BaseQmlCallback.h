#pragma once

// BaseQmlCallback: the base of the QML objects that start a one-off device action. QML calls
// onCallback() to start it; the object emits callbackFinished() when the action is over.

#include <QObject>

class BaseQmlCallback : public QObject
{
    Q_OBJECT

public:
    explicit BaseQmlCallback(QObject *parent = nullptr);

signals:
    void callbackFinished();

public:
    // Starts the action. The base version does nothing and emits nothing.
    Q_INVOKABLE virtual void onCallback();
};
