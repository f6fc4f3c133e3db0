// A responsibility's use of a data store in one access mode: ids into the data-store directory,
// so that a store or mode deleted later is simply left out of the file and the report.
#ifndef TARVIK_DESIGN_DATA_STORE_ACCESS_H
#define TARVIK_DESIGN_DATA_STORE_ACCESS_H

class DataStoreAccess {
 public:
  DataStoreAccess(int data_store_id, int access_mode_id)
      : data_store_id_(data_store_id), access_mode_id_(access_mode_id) {}

  int DataStoreId() const { return data_store_id_; }
  int AccessModeId() const { return access_mode_id_; }

 private:
  int data_store_id_;
  int access_mode_id_;
};

#endif  // TARVIK_DESIGN_DATA_STORE_ACCESS_H
