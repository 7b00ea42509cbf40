#pragma once
// How an asynchronous call of the remote configuration or push messaging
// service ended, as its continuation sees it on the main thread.

#include <string>
#include <vector>

namespace busrun {

struct ServiceError {
    // The service's own name for the failure ("Unavailable", "InvalidArgument",
    // "Internal"); empty for a failure that is not the service's.
    std::string code;
    std::string text;
};

struct ServiceTask {
    enum class Status { Completed, Canceled, Faulted };
    Status status = Status::Completed;
    std::vector<ServiceError> errors;  // Faulted only

    static ServiceTask completed() { return {}; }
    static ServiceTask canceled() { return {Status::Canceled, {}}; }
    static ServiceTask faulted(ServiceError error) { return {Status::Faulted, {std::move(error)}}; }
    bool isCompleted() const { return status == Status::Completed; }
};

}  // namespace busrun
