/*
 * Gathers the network folder's managed types into one ordered list and registers them with an
 * image in a single call. The list is the sole input: its order decides the registration order,
 * and its length is checked against the count published in the header.
 */
#include "framework/network/NetworkClasses.h"

#include "framework/network/AccountRequests.h"
#include "framework/network/Config.h"
#include "framework/network/HTTPRequest.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/HTTPService.h"
#include "framework/network/HTTPTypes.h"
#include "framework/network/SignatureRequest.h"
#include "framework/network/StubRequest.h"
#include "framework/network/WWWWorker.h"
#include "framework/network/WebClientCustomized.h"
#include "framework/network/WebClientWorker.h"
#include "platform/managed/Binding.h"

namespace Pinwale {
namespace {
namespace N = Network;
// In registration order: a base before the classes that derive from it.
using NetworkClassesList = managed::ClassList<
    // records
    N::HTTPMethod, N::HTTPRequestType, N::HTTPStatus, N::ContentType, N::ResponseDelegate, N::ErrorDelegate,
    N::ProgressDelegate, N::HTTPResponse, N::HTTPRequest, N::Get, N::Post,
    // stubs, configuration, service
    N::StubRequestResult, N::StubPathRules, N::DefaultStubRequestProvider, N::StubSupportPathRules,
    N::StubConnectionSupport, N::Config, N::HTTPWorker, N::HTTPServiceDefinitions, N::HTTPService,
    // transports
    N::WWWCreator, N::WWWConnectionState, N::WWWWorker, N::WebClientCustomized, N::HttpWebRequestExtensions,
    N::HttpWebResponseExtensions, N::WebClient, N::WebClientConnectionState, N::WebClientWorker,
    // the account scheme's exchanges
    N::CreateAccountRequest, N::CreateAccountResponse, N::LoginRequest, N::LoginResponse, N::SignatureRequest,
    N::SignatureResponse>;
// Adding or removing a list entry means changing kClassCount in NetworkClasses.h too, or the build
// stops here.
static_assert(NetworkClassesList::kCount == NetworkClasses::kClassCount, "NetworkClasses.h counts the folder's list");
}  // namespace

// Walks the list in the order written, so HTTPRequest is in place before Get, Post and
// SignatureRequest, and HTTPWorker before the two worker types.
void NetworkClasses::Register(managed::Image* image) { NetworkClassesList::Register(image); }
}  // namespace Pinwale
