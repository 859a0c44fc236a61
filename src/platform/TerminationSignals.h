// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a desktop's logout, Ctrl+C, a closed terminal) into a
// signal on the event loop, so the program can close the way its window's close does instead
// of dying with its settings unwritten. One instance per process; the handlers only write a
// byte to a pipe that the event loop watches.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // False when the pipe or the handlers could not be set up (the signals then keep their
    // default action).
    bool Installed() const { return notifier_ != nullptr; }

signals:
    // Emitted once per signal received, on the thread that made this object.
    void TerminationRequested(int signalNumber);

private:
    void ReadPending();

    QSocketNotifier* notifier_ = nullptr;
};
