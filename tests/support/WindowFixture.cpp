// SPDX-License-Identifier: MIT
#include "WindowFixture.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// A combo box with no label relation falls through to its own name, so first() is never taken from
// an empty list.
QString Spoken(QAccessibleInterface* a) {
    const auto labels = a->relations(QAccessible::Label);
    return a->role() == QAccessible::ComboBox && !labels.isEmpty()
               ? labels.first().first->text(QAccessible::Name)
               : a->text(QAccessible::Name);
}

// An invisible object ends the walk for its whole subtree, so the controls of a hidden page are
// left out; a focusable object is listed and still searched for focusable children.
void CollectFocusable(QAccessibleInterface* a, QList<QAccessibleInterface*>& out) {
    if (a == nullptr || a->state().invisible) return;
    if (a->state().focusable) out << a;
    for (int i = 0; i < a->childCount(); ++i) CollectFocusable(a->child(i), out);
}

void WindowFixture::init() {
    recorder.Clear();
    if (start_ == Start::NoWindow) return;
    NewWindow();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (start_ != Start::ActiveWindow) return;
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void WindowFixture::cleanup() {
    recorder.Clear();  // the hook may refer to the test function's locals
    form.reset();
}

// The new window is built before the old one is destroyed, and the lists are emptied last, so
// reports from either step are dropped too. Pointers to the old window's widgets are dead
// afterwards.
void WindowFixture::NewWindow(char separator) {
    form = std::make_unique<TForm1>(separator);
    recorder.errors.clear();
    recorder.confirms.clear();
    recorder.informs.clear();
}

void WindowFixture::Click(QWidget* w) { Click(w, QPoint(w->width() / 2, w->height() / 2)); }

void WindowFixture::Click(QWidget* w, QPoint at) { QTest::mouseClick(w, Qt::LeftButton, {}, at); }

// The middle of a wide button can lie past its text, where Qt takes no click.
void WindowFixture::ClickRadio(QWidget* radio) { Click(radio, QPoint(6, radio->height() / 2)); }

void WindowFixture::SetText(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

void WindowFixture::ShowPage(QWidget* page) {
    QTabBar* bar = form->PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form->PageControl1->indexOf(page)).center());
}

QStringList WindowFixture::MemoLines() const {
    const QString text = form->Memo1->toPlainText();
    // Splitting an empty text would give one empty line, not none.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}
