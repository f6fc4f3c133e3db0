// A request of a number of operations from a device (or, with device id -1, from the processor
// of the component that encloses the responsibility or stub).
#ifndef TARVIK_DESIGN_SERVICE_REQUEST_H
#define TARVIK_DESIGN_SERVICE_REQUEST_H

#include <cstdio>
#include <vector>

#include "collections/cltn.h"
#include "collections/text_encoding.h"

class ServiceRequest {
 public:
  // Longest request number, in characters.
  static constexpr int kRequestNumberLength = 29;

  ServiceRequest(int device_id, const char* request_number);

  int DeviceId() const { return device_id_; }
  void SetDeviceId(int id) { device_id_ = id; }
  const char* RequestNumber() const { return request_number_; }
  // Keeps at most 29 characters.
  void SetRequestNumber(const char* text);

 private:
  int device_id_;
  char request_number_[Utf8Room(kRequestNumberLength)] = {};
};

// The requests of `requests` that the files write, in list order: a request for a device deleted
// since keeps its id in the design but is left out of the design file and the performance data
// file alike, so that a file read back pairs its lines with the same requests.
std::vector<ServiceRequest*> WrittenServiceRequests(Cltn<ServiceRequest*>* requests);

// The "service-request-spec" block of a list of requests; nothing for an empty list.
void SaveServiceRequests(Cltn<ServiceRequest*>* requests, FILE* file);

#endif
