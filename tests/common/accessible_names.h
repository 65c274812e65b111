#pragma once

// What a screen reader calls the controls of a window: the controls that it would find
// without a name, or with a language key for a name.

#include <QAccessible>
#include <QWidget>

#include <string>
#include <vector>

#include "language/language_table.h"

namespace norvia::test {

/// The controls of `window` that take the keyboard focus and whose accessible name is empty
/// or a language key, as "ClassName" or "ClassName 'name'".
inline std::vector<std::string> unnamedControls(QWidget* window)
{
    std::vector<std::string> found;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->focusPolicy() == Qt::NoFocus || control->focusProxy())
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        const QString name = iface ? iface->text(QAccessible::Name) : QString();
        if (name.isEmpty() || languageTable().findValue(name.toStdString()))
            found.push_back(std::string(control->metaObject()->className()) +
                            (name.isEmpty() ? "" : " '" + name.toStdString() + "'"));
    }
    return found;
}

} // namespace norvia::test
