#include "framework/web/WebClasses.h"

#include "framework/web/WebConfig.h"
#include "framework/web/WebLayouts.h"
#include "framework/web/WebView.h"
#include "platform/managed/Binding.h"

namespace Pinwale {
namespace {
// In registration order: a base before the classes that derive from it.
using WebClassesList = managed::ClassList<Web::WebConfigClasses, Web::WebViewClasses, Web::WebLayoutClasses>;
static_assert(WebClassesList::kCount == WebClasses::kClassCount, "WebClasses.h counts the folder's list");
}  // namespace

void WebClasses::Register(managed::Image* image) { WebClassesList::Register(image); }
}  // namespace Pinwale
