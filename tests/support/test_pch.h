// The headers nearly every test file includes, compiled once for all test programs (see
// tests/CMakeLists.txt): the test framework, the toolkit, the JSON library, the coroutines and the fake
// peers. Their parsing and template work was over a third of each test file's compile time.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebSocket>
#include <QWidget>

#include <qcoro/qcorocore.h>
#include <qcoro/qcoronetwork.h>
#include <qcoro/qcorotask.h>

#include "platform/clock.h"
#include "platform/json.h"
#include "platform/registry.h"
#include "platform/task.h"

#include "fake_clock.h"
#include "fake_cloud.h"
#include "fake_module.h"
#include "run_task.h"
#include "test_world.h"
#include "wait_until.h"
