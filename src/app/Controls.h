// SPDX-License-Identifier: MIT
// The window's small controls: radio buttons that report only the user's choice, a radio group
// with an item index, and the schematic's picture.
#pragma once

#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QButtonGroup;

// A radio button whose Click fires only when the user turns it on; clicking it
// while it is on leaves it on and fires nothing. Exclusivity is left to the handlers.
class TRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void nextCheckState() override;

private:
    bool turnedOn_ = false;
};

// A group box of exclusive radio buttons with an item index (-1: none selected). It is one
// stop in the tab order, on the selected item (the first when none is); the arrow keys select
// the next or previous item, round the ends.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int index);  // from code: raises no Click
    QRadioButton* Item(int index) const;

signals:
    void Click();  // the user selected another item

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateTabStop();
    QButtonGroup* group_;
    std::vector<QRadioButton*> items_;
};

// The schematic's picture: shows a 50 x 200 image and reports every mouse press.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    QImage Picture;

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
