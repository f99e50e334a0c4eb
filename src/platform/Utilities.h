#pragma once

// Self-collecting registration of the program's QML types under "Quarvelin.Quick.Controls" 1.0.
//
// A type's source file registers the type with one line,
//
//     QUARVELIN_QUICK_CONTROL_REGISTER(MainPageStatusCheck)
//
// which defines, in namespace QUARVELIN_QUICK_CONTROLS_REGISTERHELPER, a helper class named after
// the type and the line (MainPageStatusCheck5 on line 5) and one static object of it
// (quickControlRegisterHelperForMainPageStatusCheck5). Constructing that object before main adds it
// to the process-wide set; the Application constructor later calls registerAllQuickContols().
// The helpers' names are published, so a registration line stays where it is: tst_registration
// lists every one and fails when a line moves.

#include <QSet>
#include <QtQml/qqml.h>

class QuickControlsRegisterHelper
{
public:
    QuickControlsRegisterHelper();
    virtual void realRegister() const = 0;

protected:
    ~QuickControlsRegisterHelper() = default;
};

// Adds helper to the set unless it is null or already there; returns a copy of the whole set.
QSet<const QuickControlsRegisterHelper *> registerQuickControl(const QuickControlsRegisterHelper *helper);

// Registers every collected type.
void registerAllQuickContols();

#define QUARVELIN_QUICK_CONTROLS_URI "Quarvelin.Quick.Controls"

#define QUARVELIN_CONCAT_IMPL(a, b) a##b
#define QUARVELIN_CONCAT(a, b) QUARVELIN_CONCAT_IMPL(a, b)

#define QUARVELIN_QUICK_CONTROL_REGISTER(Type) \
    namespace QUARVELIN_QUICK_CONTROLS_REGISTERHELPER { \
    class QUARVELIN_CONCAT(Type, __LINE__) final : public QuickControlsRegisterHelper \
    { \
    public: \
        void realRegister() const override \
        { \
            qmlRegisterType<Type>(QUARVELIN_QUICK_CONTROLS_URI, 1, 0, #Type); \
        } \
    }; \
    static const QUARVELIN_CONCAT(Type, __LINE__) \
        QUARVELIN_CONCAT(quickControlRegisterHelperFor, QUARVELIN_CONCAT(Type, __LINE__)); \
    }
