// SPDX-License-Identifier: MIT
// The separate window with the plot of the last search's pairs, its export buttons below.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "PairPlot.h"

class QPushButton;

// The plot itself. Pointing at a mark tells its pair, a click picks it; the arrow keys walk the
// front and Enter picks the front pair walked to.
class PlotView : public QWidget {
    Q_OBJECT
public:
    explicit PlotView(QWidget* parent = nullptr);

    void SetData(std::shared_ptr<const PairPlot::Data> data);
    const PairPlot::Data* Data() const { return data_.get(); }
    // Whether the memo still shows the pairs; when not, the plot says so above its frame.
    void SetInMemo(bool inMemo);
    bool InMemo() const { return inMemo_; }
    // Where pair i's mark is drawn.
    QPointF MarkAt(std::size_t i);
    // The pair under pos, if any.
    std::optional<std::size_t> PairAt(QPointF pos);
    // The front pair the keys have stepped to, as its place in the front.
    std::optional<std::size_t> FrontPlace() const { return frontPlace_; }

    // Called with the pair's index when the user picks a mark.
    std::function<void(std::size_t pair)> picked;

    QSize sizeHint() const override { return {720, 440}; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Ready();
    void StepAlongFront(int step);
    void Pick(std::size_t pair);
    void Describe();

    std::shared_ptr<const PairPlot::Data> data_;
    std::unique_ptr<PairPlot::Layout> layout_;
    std::unique_ptr<PairPlot::Index> index_;
    QImage picture_;  // at the screen's device pixel ratio
    std::optional<std::size_t> frontPlace_;
    bool inMemo_ = true;
};

class PlotWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own, deleted with parent.
    explicit PlotWindow(QWidget* parent);

    // Shows data, titled with its search, in front. The first time the window opens at its
    // designed size, or smaller to fit the screen's available area, and wholly on it.
    void Show(std::shared_ptr<const PairPlot::Data> data);
    // Shows data in place of what it showed, where it is.
    void SetData(std::shared_ptr<const PairPlot::Data> data);
    // Whether the memo still shows the pairs; when not, the title says so.
    void SetInMemo(bool inMemo);

    PlotView* View() const { return view_; }
    // The plot at the view's size: as a PNG, or as SVG when path ends in ".svg". Through a
    // temporary file that replaces path once complete; a failure raises Extended::Fault
    // "Cannot write <path>: <reason>".
    void SaveImage(const QString& path) const;
    void CopyImage() const;

protected:
    bool event(QEvent* event) override;

private:
    void AskAndSave();
    QImage Image() const;
    void Retitle();
    void FitOnScreen();

    PlotView* view_;
    QPushButton* save_;
    QPushButton* copy_;
    bool opened_ = false;  // shown once
    bool framed_ = false;  // the window manager's frame seen, and the window fitted with it
};
