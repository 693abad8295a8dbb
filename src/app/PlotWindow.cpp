// SPDX-License-Identifier: MIT
#include "PlotWindow.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "BusyCursor.h"
#include "Extended.h"
#include "MessageBoxes.h"
#include "SaveFile.h"
#include "ScreenFit.h"

namespace {

// The pre tags make Qt show the text as rich text with its line breaks and runs of spaces kept, so
// the memo's header and values stay in columns; escaping keeps a character such as < from being
// read as a tag.
QString ToolTipText(const QString& description) {
    return QStringLiteral("<pre>") + description.toHtmlEscaped() + QStringLiteral("</pre>");
}

const QString kNotInMemo = QStringLiteral("no longer in the memo");
// Both the size the window is built with and the upper bound for its first showing.
constexpr QSize kDesignedSize(760, 520);

}  // namespace

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("plotView"));
    setAccessibleName(QStringLiteral("Pairs plot"));
    // Focus by Tab as well as by click; without it keyPressEvent would get no keys.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Drops everything derived from the old data; Ready() rebuilds it at the next paint or query.
// frontPlace_ must go too, as it is a position in the old front. New data counts as in the memo
// until SetInMemo() says otherwise.
void PlotView::SetData(std::shared_ptr<const PairPlot::Data> data) {
    index_.reset();  // it refers to the old data
    layout_.reset();
    data_ = std::move(data);
    picture_ = QImage();
    frontPlace_.reset();
    inMemo_ = true;
    Describe();
    update();
}

// The cached picture stays valid, since the notice is painted over it and isn't part of it.
void PlotView::SetInMemo(bool inMemo) {
    if (inMemo_ == inMemo) return;
    inMemo_ = inMemo;
    Describe();
    update();
}

// The description of the whole plot. StepAlongFront() replaces it by a single pair's, which then
// stays until this runs again.
void PlotView::Describe() {
    if (!data_) return;
    QString text =
        QStringLiteral("%1 pairs; the arrow keys walk the %2 best trade-offs, Enter shows one in the memo")
            .arg(data_->Size())
            .arg(data_->FrontIndices().size());
    if (!inMemo_) text = kNotInMemo + QStringLiteral("; ") + text;
    setAccessibleDescription(text);
}

// The layout, the index and the picture for the present size.
void PlotView::Ready() {
    if (!data_) return;
    // Layout and index depend on the data and the logical size only, so they are rebuilt together,
    // and the null picture forces a redraw below.
    if (!layout_ || layout_->Size() != size()) {
        layout_ = std::make_unique<PairPlot::Layout>(*data_, size());
        index_ = std::make_unique<PairPlot::Index>(*data_, *layout_);
        picture_ = QImage();
    }
    // The ratio can change without a resize, as when the window moves to another screen; then only
    // the picture is redone.
    const qreal ratio = devicePixelRatioF();
    if (picture_.isNull() || picture_.devicePixelRatio() != ratio) {
        // The image is in device pixels: a view of 600 by 400 at a ratio of 1.5 gets 900 by 600.
        // The ratio must be set before the painter is opened, so that drawing stays in the
        // layout's logical coordinates.
        picture_ = QImage(size() * ratio, QImage::Format_RGB32);
        picture_.setDevicePixelRatio(ratio);
        QPainter painter(&picture_);
        PairPlot::Draw(painter, *data_, *layout_, palette());
    }
}

QPointF PlotView::MarkAt(std::size_t i) {
    Ready();
    return layout_ ? layout_->At(*data_, i) : QPointF();
}

// Ready() comes first so that a query arriving between a resize and its repaint is answered for
// the present size.
std::optional<std::size_t> PlotView::PairAt(QPointF pos) {
    Ready();
    return index_ ? index_->Hit(pos) : std::nullopt;
}

bool PlotView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        MessageBoxes::Guarded(window(), [&] {
            if (const auto pair = PairAt(help->pos())) {
                const QPoint at = MarkAt(*pair).toPoint();
                // The tip lasts while the pointer stays in this square of 15 by 15 centred on the
                // mark: for a mark at (100, 50) it spans 93 to 107 across and 43 to 57 down, about
                // a front mark's reach of 7.
                QToolTip::showText(help->globalPos(), ToolTipText(data_->Describe(*pair)), this,
                                   QRect(at - QPoint(7, 7), QSize(15, 15)));
            } else {
                QToolTip::hideText();
            }
        });
        return true;
    }
    // The colours are baked into the picture; layout and index don't depend on them and are kept.
    if (event->type() == QEvent::PaletteChange) picture_ = QImage();
    return QWidget::event(event);
}

void PlotView::paintEvent(QPaintEvent* /*event*/) {
    // Three layers: the cached picture, the ring, the notice. Stepping along the front or falling
    // out of the memo thus repaints without drawing the marks anew.
    MessageBoxes::Guarded(window(), [this] {
        Ready();
        QPainter painter(this);
        // Still null after Ready() when there is no data; the return leaves only the lambda.
        if (picture_.isNull()) {
            painter.fillRect(rect(), palette().color(QPalette::Base));
            return;
        }
        painter.drawImage(0, 0, picture_);
        // frontPlace_ is a place in the front, not a pair's index: with a front of pairs 12, 5,
        // 40, place 1 means pair 5.
        if (frontPlace_)
            PairPlot::DrawRing(painter, *data_, *layout_, palette(), data_->FrontIndices()[*frontPlace_]);
        if (!inMemo_)
            PairPlot::DrawNotice(painter, *layout_, palette(),
                                 QStringLiteral("an older search, ") + kNotInMemo +
                                     QStringLiteral(": a click selects nothing"));
    });
}

void PlotView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No rebuilding here: Ready() notices the new size when the paint comes.
    update();
}

void PlotView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    MessageBoxes::Guarded(window(), [&] {
        const auto pair = PairAt(event->position());
        if (!pair) return;
        const auto& front = data_->FrontIndices();
        // A pair on the front also takes the ring, so the arrow keys go on from it. A pair off the
        // front is picked too but leaves the ring where it was.
        const auto on = std::find(front.begin(), front.end(), *pair);
        if (on != front.end()) {
            frontPlace_ = static_cast<std::size_t>(on - front.begin());
            update();
        }
        Pick(*pair);
    });
}

void PlotView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: StepAlongFront(-1); return;
        case Qt::Key_Right:
        case Qt::Key_Down: StepAlongFront(1); return;
        case Qt::Key_Home:
            // Clearing the place first makes a forward step land on the first front pair; End does
            // the same with a backward step to reach the last.
            frontPlace_.reset();
            StepAlongFront(1);
            return;
        case Qt::Key_End:
            frontPlace_.reset();
            StepAlongFront(-1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With no front pair chosen, Enter goes on to the base class like an unused key.
            if (frontPlace_) {
                MessageBoxes::Guarded(window(), [this] { Pick(data_->FrontIndices()[*frontPlace_]); });
                return;
            }
            break;
        default: break;
    }
    QWidget::keyPressEvent(event);
}

// One step along the front (by rising total for a positive step); from none to its first or last.
void PlotView::StepAlongFront(int step) {
    // An empty front must stop here, or size() - 1 would wrap around to a huge number.
    if (!data_ || data_->FrontIndices().empty()) return;
    const std::size_t last = data_->FrontIndices().size() - 1;
    // Steps stop at the ends instead of going round: with five front pairs, a step on from place 4
    // gives min(4, 5) = 4, and a step back from 0 changes nothing, which also keeps the unsigned
    // place from wrapping.
    if (!frontPlace_) {
        frontPlace_ = step > 0 ? 0 : last;
    } else if (step > 0) {
        frontPlace_ = std::min(last, *frontPlace_ + 1);
    } else if (*frontPlace_ > 0) {
        frontPlace_ = *frontPlace_ - 1;
    }
    update();
    MessageBoxes::Guarded(window(), [this] {
        const std::size_t pair = data_->FrontIndices()[*frontPlace_];
        const QString description = data_->Describe(pair);
        // Lets assistive technology read the pair that the ring and the tip show to the eye.
        setAccessibleDescription(description);
        QToolTip::showText(mapToGlobal(MarkAt(pair).toPoint() + QPoint(8, 8)), ToolTipText(description),
                           this);
    });
}

// Does nothing while no handler is set. inMemo_ plays no part here: the handler is called for an
// older search too.
void PlotView::Pick(std::size_t pair) {
    if (picked) picked(pair);
}

// Qt::Window makes this a top-level window of its own although it has a parent, which still owns
// it and which Show() uses for placing.
PlotWindow::PlotWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("plotWindow"));
    view_ = new PlotView(this);
    save_ = new QPushButton(QStringLiteral("Save image\u2026"), this);
    save_->setObjectName(QStringLiteral("saveImage"));
    save_->setAccessibleName(QStringLiteral("Save image"));
    save_->setToolTip(QStringLiteral("save the plot as PNG or SVG"));
    copy_ = new QPushButton(QStringLiteral("Copy image"), this);
    copy_->setObjectName(QStringLiteral("copyImage"));
    copy_->setAccessibleName(QStringLiteral("Copy image"));
    copy_->setToolTip(QStringLiteral("copy the plot to the clipboard"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(copy_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this,
            [this] { MessageBoxes::Guarded(this, [this] { AskAndSave(); }); });
    connect(copy_, &QPushButton::clicked, this,
            [this] { MessageBoxes::Guarded(this, [this] { CopyImage(); }); });
    resize(kDesignedSize);
}

// The size and place are chosen only at the first showing; later calls keep what the user has made
// of them. The data goes in first, so the window appears with its title and plot.
void PlotWindow::Show(std::shared_ptr<const PairPlot::Data> data) {
    SetData(std::move(data));
    if (!opened_) {
        // At most the screen's available area less the frame, which the main window's shows
        // before this one has any (the same window manager draws both); a little below and right
        // of the main window, moved onto the area where that is partly off it.
        const QWidget* main = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
        const QRect area = (main != nullptr ? main->screen() : screen())->availableGeometry();
        const QSize frame = main != nullptr ? ScreenFit::FrameExtra(*main) : QSize();
        // The smaller of each dimension wins: an area of 800 by 480 with a frame of 2 by 30 leaves
        // 798 by 450, giving 760 by 450. The minimum size hint takes precedence even over the
        // area.
        resize(kDesignedSize.boundedTo(area.size() - frame).expandedTo(minimumSizeHint()));
        if (main != nullptr)
            move(ScreenFit::Place(main->frameGeometry().topLeft() + QPoint(32, 32), size() + frame, area));
    }
    show();
    if (!opened_) {
        // Set before fitting, as event() ignores moves until the window has been opened.
        opened_ = true;
        FitOnScreen();
    }
    raise();
    activateWindow();
    // The arrow keys work at once, without a click on the plot.
    view_->setFocus();
}

void PlotWindow::SetData(std::shared_ptr<const PairPlot::Data> data) {
    view_->SetData(std::move(data));
    // Must follow the view's change, since the title is read back from the view.
    Retitle();
}

void PlotWindow::SetInMemo(bool inMemo) {
    view_->SetInMemo(inMemo);
    Retitle();
}

void PlotWindow::Retitle() {
    if (view_->Data() == nullptr) return;
    QString title = view_->Data()->Title();
    if (!view_->InMemo()) title += QStringLiteral(" (") + kNotInMemo + QLatin1Char(')');
    if (title != windowTitle()) setWindowTitle(title);
}

// Moves the frame onto the screen's available area where it lies partly off it, as the main window
// does; again once the window manager has framed the window (on X11 after the first show).
void PlotWindow::FitOnScreen() {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;  // the compositor places
    // Measured with the frame, because move() also places the frame's corner and not the
    // contents'.
    const QRect frame = frameGeometry();
    const QPoint to = ScreenFit::Place(frame.topLeft(), frame.size(), screen()->availableGeometry());
    if (to != frame.topLeft()) move(to);
}

bool PlotWindow::event(QEvent* event) {
    const bool done = QWidget::event(event);
    // Runs once, at the first move that finds a frame. framed_ is set before fitting because the
    // move() there brings another Move event, and so that later moves by the user aren't undone.
    if (event->type() == QEvent::Move && opened_ && !framed_ && !ScreenFit::FrameExtra(*this).isNull()) {
        framed_ = true;
        MessageBoxes::Guarded(this, [this] { FitOnScreen(); });
    }
    return done;
}

// Drawn anew at the view's logical size instead of taken from its cached picture, so the ring, the
// notice and the screen's pixel ratio stay out of it. Null without data.
QImage PlotWindow::Image() const {
    return view_->Data() != nullptr ? PairPlot::Picture(*view_->Data(), view_->size(), view_->palette())
                                    : QImage();
}

void PlotWindow::SaveImage(const QString& path) const {
    const BusyCursor busy;
    // Made whole in memory, then written unbuffered, so that a failing write names its reason
    // (the PNG writer reports only its own "Write Error").
    QByteArray bytes;
    // The path's ending alone decides the format, in either case of letters; anything but .svg is
    // written as PNG.
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        if (view_->Data() != nullptr) bytes = PairPlot::Svg(*view_->Data(), view_->size(), view_->palette());
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A null image, as there is without data, fails here too, before the target file is
        // touched.
        if (!Image().save(&buffer, "PNG")) throw Extended::Fault("Cannot make the PNG image");
    }
    SaveFile::Save(path, QIODevice::Unbuffered, [&](QSaveFile& file) {
        return SaveFile::WriteAll(file, bytes.constData(), bytes.size());
    });
}

void PlotWindow::CopyImage() const {
    const BusyCursor busy;
    QGuiApplication::clipboard()->setImage(Image());
}

void PlotWindow::AskAndSave() {
    QString filter;
    QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save image"), QStringLiteral("divider-plot.png"),
                                     QStringLiteral("PNG image (*.png);;SVG image (*.svg)"), &filter);
    // Empty when the dialog was cancelled.
    if (path.isEmpty()) return;
    // The chosen filter counts only for a name without a suffix: "plot" under the SVG filter
    // becomes plot.svg, while a typed plot.svg is saved as SVG even under the PNG filter.
    if (QFileInfo(path).suffix().isEmpty())
        path += filter.startsWith(QStringLiteral("SVG")) ? QStringLiteral(".svg") : QStringLiteral(".png");
    SaveImage(path);
}
