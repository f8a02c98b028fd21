#pragma once

#include "fake_module_acs.h"
#include "fake_module_config.h"
#include "fake_module_firmware.h"
#include "fake_module_ifts.h"
#include "fake_module_ir_codes.h"
#include "fake_module_local_rpc.h"
#include "fake_module_lora.h"
#include "fake_module_mdns.h"
#include "fake_module_network.h"
#include "fake_module_rf_codes.h"
#include "fake_module_sensors.h"
#include "fake_module_security.h"
#include "fake_module_socket.h"
#include "fake_module_stream.h"
#include "front_server.h"
#include "rpc_endpoint.h"

#include <QString>
#include <QStringList>

// A module on the LAN, played on loopback: its HTTP JSON-RPC endpoint "/api/rpc" and its local
// websocket "/ws" on one address, by default port 80 of a 127.0.0.N address as a real module uses.
// Its configuration starts as {"mid": id, "type": 20} (config()).
class FakeModule : public QObject {
    Q_OBJECT
public:
    explicit FakeModule(QString id, QObject* parent = nullptr);

    // Starts listening; throws when the address is taken.
    void start(const QString& address, quint16 port = 80);
    // Answers multicast DNS from its address as its responder is named ("ivra-" + id unless a test
    // renames it); call after start.
    void announce();
    FakeModuleMdns& mdns() { return mdns_; }

    QString id() const { return id_; }
    QUrl baseUrl() const { return front_.baseUrl(); }
    FrontServer& front() { return front_; }
    RpcEndpoint& rpc() { return rpc_; }
    // The local HTTP road: password, tokens, silence.
    ModuleLocalRpc& local() { return local_; }
    // "/update" and the restart.
    ModuleFirmware& firmware() { return firmware_; }
    // The local websocket: token check, "ping", the identity probe, pushes, faults.
    ModuleLocalSocket& socket() { return socket_; }
    // The automatic controllers ("acs.get_all", "acs.upsert", "acs.del_by_id").
    ModuleAcs& acs() { return acs_; }
    // The if-then rules ("ift.get_all", "ift.upsert", "ift.del_by_id", "ift.run"; legacy "iftt.get", "iftt.set").
    ModuleIfts& ifts() { return ifts_; }
    // The learned RF and IR codes ("rf.codes_get_all", "ir.get").
    ModuleRfCodes& rfCodes() { return rfCodes_; }
    ModuleIrCodes& irCodes() { return irCodes_; }
    // "config.get" and "config.set", over HTTP and the local websocket.
    ModuleConfig& config() { return config_; }
    // The local configuration ("lconfig.get", "lconfig.set") and the Wi-Fi scan ("sys.wifi_scan_sync").
    ModuleNetwork& network() { return network_; }
    // Every credential that reached this device, in arrival order: a token in an upgrade's "lt" value
    // or header or in a request's token header, and the password of a login or a password change.
    QStringList credentialsReceived() const;
    // The level-sensor waveform stream ("stream.subscribe", "stream.unsubscribe", binary frames).
    ModuleStream& stream() { return stream_; }
    // The sensors ("sensors.config_get_all", "sensors.upsert" as a merge, "sensors.del_by_id",
    // "sensors.test_set", "sensors.flow_clear").
    ModuleSensors& sensors() { return sensors_; }
    // The security system: its entries and settings in the configuration, "sss.set".
    ModuleSecurity& security() { return security_; }
    // The LoRa radio: "diag.connections_get", "diag.connection_test" and the range "rg" of the configuration.
    ModuleLoRa& lora() { return lora_; }

private:
    QString id_;
    FrontServer front_;
    RpcEndpoint rpc_;
    ModuleLocalRpc local_;
    ModuleFirmware firmware_;
    FakeModuleMdns mdns_;
    ModuleLocalSocket socket_;
    ModuleAcs acs_;
    ModuleIfts ifts_;
    ModuleRfCodes rfCodes_;
    ModuleIrCodes irCodes_;
    ModuleConfig config_;
    ModuleNetwork network_;
    ModuleStream stream_;
    ModuleSensors sensors_;
    ModuleSecurity security_;
    ModuleLoRa lora_;
};
