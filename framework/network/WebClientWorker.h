#pragma once
// The web-client transport's worker: the pool the HTTP service routes Text, Binary and Download
// requests to by default.

#include "framework/network/HTTPService.h"

namespace Pinwale::Network {

class WebClientWorker : public HTTPWorker {
    MORVA_CLASS("Pinwale.Network", WebClientWorker, HTTPWorker)
  public:
    void Initialize() override;
    void Connect(HTTPRequest* request) override;
    void Disconnect() override;
};

}  // namespace Pinwale::Network
