#pragma once
// The saved progress: composes the presenter that loads it once and saves it on request.

#include <memory>

#include "app/data_models_pm.h"
#include "core/base_disposable.h"

namespace evac {

class DataModelsEntity : public BaseDisposable {
 public:
  using ctx = DataModelsPM::ctx;

  explicit DataModelsEntity(ctx context)
      : _ctx(std::move(context)), pm(AddUnsafe(std::make_shared<DataModelsPM>(_ctx))) {}

 private:
  ctx _ctx;
  std::shared_ptr<DataModelsPM> pm;
};

}  // namespace evac
