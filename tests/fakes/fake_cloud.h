#pragma once

#include "fake_cloud_account_services.h"
#include "fake_cloud_auth.h"
#include "fake_cloud_firmware.h"
#include "fake_cloud_events.h"
#include "fake_cloud_ir_catalog.h"
#include "fake_cloud_socket.h"
#include "fake_cloud_support.h"
#include "fake_cloud_tasks.h"
#include "fake_cloud_rpc.h"
#include "fake_cloud_sharing.h"
#include "front_server.h"
#include "rpc_endpoint.h"

// The cloud, played on loopback: the JSON-RPC endpoint "/api/v1/rpc", the REST paths and the user
// websocket "/api/v1", all on one host:port, since the app derives every cloud URL from one base URL.
class FakeCloud : public QObject {
    Q_OBJECT
public:
    explicit FakeCloud(QObject* parent = nullptr);

    // Starts listening; port 0 picks a free one. Throws when the address is taken.
    void start(const QString& address = QStringLiteral("127.0.0.1"), quint16 port = 0);

    QUrl baseUrl() const { return front_.baseUrl(); }
    FrontServer& front() { return front_; }
    RpcEndpoint& rpc() { return rpc_; }
    // The user websocket "/api/v1" with its faults.
    FakeCloudSocket& userSocket() { return userSocket_; }
    // The sign-in and profile paths, and the JSON-RPC methods of the account services.
    FakeCloudAuth& auth() { return auth_; }
    FakeCloudRpc& rpcMethods() { return rpcMethods_; }
    // "module.tasks" and "module.tasks_report".
    FakeCloudTasks& tasks() { return tasks_; }
    // The REST paths of the update policy and the synchronised account settings.
    FakeCloudAccountServices& accountServices() { return accountServices_; }
    // "/firmware/latest": the version check and the image download.
    FakeCloudFirmware& firmware() { return firmware_; }
    // "module.get_events": the paged event history per module.
    FakeCloudEvents& events() { return events_; }
    // The support desk: configuration, tickets, reports, snapshots and attachment bytes.
    FakeCloudSupport& support() { return support_; }
    // Members, invites and inboxes kept per account; the plain answers of FakeCloudRpc until a test
    // turns them on.
    FakeCloudSharing& sharing() { return sharing_; }
    void useStatefulSharing();
    // "/static/ir-catalog/": the IR code library's index and model files.
    FakeCloudIrCatalog& irCatalog() { return irCatalog_; }

private:
    StallableFront front_;
    RpcEndpoint rpc_;
    FakeCloudSocket userSocket_;
    FakeCloudAuth auth_;
    FakeCloudRpc rpcMethods_;
    FakeCloudTasks tasks_;
    FakeCloudAccountServices accountServices_;
    FakeCloudFirmware firmware_;
    FakeCloudEvents events_;
    FakeCloudSupport support_;
    FakeCloudSharing sharing_;
    FakeCloudIrCatalog irCatalog_;
};
