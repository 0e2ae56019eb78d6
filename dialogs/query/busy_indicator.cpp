/*
 * Draws an eight-spoke wheel that a timer moves on every 100 ms, one full turn each 800 ms. Start
 * resets it to the first spoke and shows it; Stop halts the timer and hides it.
 */
#include "dialogs/query/busy_indicator.h"

#include <QPainter>

CBusyIndicator::CBusyIndicator(QWidget* parent) : QWidget(parent) {
    // Fixed at the 20 by 20 pixel hint.
    setFixedSize(sizeHint());
    setVisible(false);
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % kSpokes;
        update();
    });
}

void CBusyIndicator::Start() {
    step_ = 0;
    show();
    timer_.start();
}

void CBusyIndicator::Stop() {
    timer_.stop();
    hide();
}

void CBusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal radius = qMin(width(), height()) / 2.0;
    QColor color = palette().color(QPalette::WindowText);
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // The newest spoke is darkest; the ones behind it fade out.
        color.setAlphaF(1.0 - ((step_ - spoke + kSpokes) % kSpokes) / qreal(kSpokes));
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
        painter.save();
        painter.rotate(spoke * 360.0 / kSpokes);
        // In a 20 pixel widget the radius is 10, so each spoke runs from 4.5 to 9 pixels from the
        // centre.
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        painter.restore();
    }
}
