#pragma once

// The still drawings of the install guide's first four pages: trying the sensor against a wall,
// choosing the spot on the tank, mounting it straight, and keeping the display dry. A check badge
// marks the right way, a cross the wrong one. None of them animates or is mirrored; only the label of
// the first follows the reading direction.

#include <QString>
#include <QWidget>

class SensorTestDiagram : public QWidget {
    Q_OBJECT
public:
    explicit SensorTestDiagram(QString label, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {340, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
};

class SensorLocationDiagram : public QWidget {
    Q_OBJECT
public:
    explicit SensorLocationDiagram(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {340, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class SensorMountDiagram : public QWidget {
    Q_OBJECT
public:
    explicit SensorMountDiagram(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {340, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class DisplayShelterDiagram : public QWidget {
    Q_OBJECT
public:
    explicit DisplayShelterDiagram(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {340, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
