#include "device/DeviceController.h"

#include "core/EthernetEdit.h"

// Ethernet address and port editing on the edit texts of the Ethernet page; the rules are
// EthernetEdit's. None of these touches a segment (setEthernet stores the result).

namespace {

// The edit functions work on UTF-8 bytes; a text they leave alone is handed back as it came.
QString edited(const QString &in, const QByteArray &inBytes, const QByteArray &out)
{
    return out == inBytes ? in : QString::fromUtf8(out);
}

} // namespace

QString DeviceController::setIPstrIndex(bool upflag, int index, QString iP_String)
{
    const QByteArray bytes = iP_String.toUtf8();
    return edited(iP_String, bytes, EthernetEdit::stepAddress(upflag, index, bytes));
}

QString DeviceController::process_IPClassStr(QString IPStr)
{
    const QByteArray bytes = IPStr.toUtf8();
    return edited(IPStr, bytes, EthernetEdit::addressEditText(bytes));
}

QString DeviceController::restore_IPClassStr(QString ResIPClassStr)
{
    const QByteArray bytes = ResIPClassStr.toUtf8();
    return edited(ResIPClassStr, bytes, EthernetEdit::withoutBlanks(bytes));
}

QString DeviceController::setPortstrIndex(bool upflag, int index, QString Port_String)
{
    const QByteArray bytes = Port_String.toUtf8();
    return edited(Port_String, bytes, EthernetEdit::stepPort(upflag, index, bytes));
}

QString DeviceController::change_PortStr(QString PortStr, bool restore)
{
    const QByteArray bytes = PortStr.toUtf8();
    return edited(PortStr, bytes, restore ? EthernetEdit::portFromEditText(bytes)
                                          : EthernetEdit::portEditText(bytes));
}
