// SPDX-License-Identifier: MIT
// Lays the window out on the current display without mapping it and prints where controls sit in its
// client area ("name x y width height"), so that the window tests click the real program at the places
// this display's fonts and style give them. The page tabs print as "tab:<caption>", the track bar's
// groove as "groove:FineTune", the text boxes as "edit:<name>", the buttons as "button:<name>", the
// memo's text area as "viewport:Memo1". Its context menu prints as "menu 0 0 width height" and each entry
// as "menu:<name>" (the action's object name, else its text without '&' and the shortcut, blanks as
// '_'), at its place in the menu.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <cstdio>
#include <initializer_list>

#include "SpinButton.h"
#include "Vardin1.h"

namespace {

void Print(const char* name, const QWidget& form, const QWidget& w, const QRect& r) {
    const QPoint origin = w.mapTo(&form, r.topLeft());
    std::printf("%s %d %d %d %d\n", name, origin.x(), origin.y(), r.width(), r.height());
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TForm1 form;
    Form1 = &form;
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    QApplication::processEvents();
    for (const QWidget* w :
         std::initializer_list<const QWidget*>{form.gobtn, form.Memo1, form.Image1, form.FineTune,
                                               form.truspin, form.trlspin, form.ErrorGroup, form.ReiheSel}) {
        Print(qPrintable(w->objectName()), form, *w, w->rect());
    }
    auto named = [](const QWidget* w) {
        return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
    };
    for (const QLineEdit* edit : form.findChildren<QLineEdit*>()) {
        if (named(edit))
            Print(qPrintable(QStringLiteral("edit:") + edit->objectName()), form, *edit, edit->rect());
    }
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        if (named(button) && !button->objectName().startsWith(QLatin1String("Scroll")))  // the tab bar's
            Print(qPrintable(QStringLiteral("button:") + button->objectName()), form, *button,
                  button->rect());
    }
    const QSlider& slider = *form.FineTune;
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.subControls = QStyle::SC_All;
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = option.sliderValue = slider.value();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    option.upsideDown = slider.invertedAppearance() != (slider.orientation() == Qt::Vertical);
    Print("groove:FineTune", form, slider,
          slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider));
    Print("viewport:Memo1", form, *form.Memo1->viewport(), form.Memo1->viewport()->rect());
    QMenu* menu = form.Memo1Pairs->CreateMenu();
    const QSize size = menu->sizeHint();
    std::printf("menu 0 0 %d %d\n", size.width(), size.height());
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        QString name = action->objectName();
        if (name.isEmpty()) name = action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        const QRect r = menu->actionGeometry(action);
        std::printf("menu:%s %d %d %d %d\n", qPrintable(name.replace(QLatin1Char(' '), QLatin1Char('_'))),
                    r.x(), r.y(), r.width(), r.height());
    }
    delete menu;
    const QTabBar& tabs = *form.PageControl1->tabBar();
    for (int i = 0; i < tabs.count(); ++i) {
        Print(qPrintable(QStringLiteral("tab:") + tabs.tabText(i)), form, tabs, tabs.tabRect(i));
    }
    std::fflush(stdout);
    return 0;
}
