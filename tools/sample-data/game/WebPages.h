#pragma once
// The sample web site's pages (descriptions/pages/*.json): the terms, the privacy policy and the notices, written
// as small HTML pages in each of the device's languages into the server folder's "pages/" (`<path>.<language>.html`,
// a notice's view as `news/view-<id>.<language>.html`), which the sample server's page road serves. Each page is the
// plain HTML the web view reads (headings, paragraphs, list items, links) on paper of its own, and ends with the
// link that closes the popup (the page message "command=close").
//
// A page is {"path": "page/terms", "title": [japanese, english], "blocks": [[kind, japanese, english], ...]} with
// kind "h2", "p" or "li"; a list of notices ("path": "news/index") has "notices": [{"id", "date", "title",
// "blocks"}], and its index links each notice's view.

#include <string>

namespace SampleData {

bool WriteWebPages(const std::string& descriptions, const std::string& server, std::string& error);

}  // namespace SampleData
