#pragma once

#include <QString>
#include <QWidget>

// Calls on a window by the protocol that declares the member.
//
// The main window and some windows call members of another window without
// knowing its class: each family of members is a protocol, a class of
// virtual members declared in core/ (one header per protocol), which a
// window takes part in by deriving from it and overriding the members it
// has. A member the window does not override, or a protocol the window does
// not take part in at all, raises error 438 ("L'oggetto non supporta questa
// proprietà o metodo"), which the calling command reports with the standard
// error report under its own name.
namespace windowmembers {

// Raises error 438.
[[noreturn]] void missing();

// The window as a taker of the protocol; error 438 when window is null or
// does not take part in it.
template <class Protocol>
Protocol& as(QWidget* window)
{
    auto* taker = dynamic_cast<Protocol*>(window);
    if (!taker)
        missing();
    return *taker;
}

// Whether the window takes part in the protocol.
template <class Protocol>
bool takes(const QWidget* window)
{
    return dynamic_cast<const Protocol*>(window) != nullptr;
}

} // namespace windowmembers
