// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_FORM_REF_H
#define TOOLKIT_FORM_REF_H

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace toolkit {

// A lasting reference to a window that may be unloaded: reaching it while it
// is not loaded makes and loads a fresh one.
template <typename T> class FormRef
{
public:
    explicit FormRef(std::function<T *()> factory = [] { return new T; })
        : m_factory(std::move(factory))
    {
    }

    T &get()
    {
        if (!isLoaded()) {
            m_form = m_factory();
            m_form->load();
        }
        return *m_form;
    }

    bool isLoaded() const { return m_form && m_form->isLoaded(); }
    T *loaded() const { return isLoaded() ? m_form.data() : nullptr; }

private:
    std::function<T *()> m_factory;
    QPointer<T> m_form;
};

// The loaded window of class T among the program's windows, if any: what a
// look at the screen would find, without a reference to it.
template <typename T> T *loadedForm()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *form = qobject_cast<T *>(window);
        if (form && form->isLoaded()) {
            return form;
        }
    }
    return nullptr;
}

} // namespace toolkit

#endif
