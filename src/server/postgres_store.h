#pragma once
// The PostgreSQL store: several server processes, on one machine or many, share its queue.
// Each submission is taken by exactly one verifier (SELECT ... FOR UPDATE SKIP LOCKED) and
// stays locked until its result is committed; a verifier that dies lets it go back to the queue.

#include <memory>
#include <string>

#include "server/store.h"

namespace flagrunner::server {

// `connections`: how many connections to keep (one per verifier, plus some for requests).
std::unique_ptr<Store> openPostgresStore(const std::string& url, int connections);

}  // namespace flagrunner::server
