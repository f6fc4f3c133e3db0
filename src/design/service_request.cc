#include "design/service_request.h"

#include <cstring>

ServiceRequest::ServiceRequest(int device_id, const char* request_number) : device_id_(device_id) {
  SetRequestNumber(request_number);
}

void ServiceRequest::SetRequestNumber(const char* text) {
  std::strncpy(request_number_, text != nullptr ? text : "", sizeof request_number_ - 1);
  request_number_[sizeof request_number_ - 1] = '\0';
}
