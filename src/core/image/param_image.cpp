/*
 * Holds the fixed-size bank buffers that the family builders serialize into. Each buffer is named
 * and sized at construction. buffer maps a BufferId to its buffer, and reset_buffers clears them
 * all.
 */
#include "core/image/param_image.h"

namespace gs::image {

ParameterImage::ParameterImage()
    : Bank_Buffer_A("Bank_Buffer_A", 59392),
      Bank_Buffer_B("Bank_Buffer_B", 131073),
      Bank_Buffer_C("Bank_Buffer_C", 131073),
      Bank_Buffer_D("Bank_Buffer_D", 131073),
      Type3_Block("type-3 block", General_Block_Size),
      MBus_Buffers{BankBuffer("M-Bus buffer 0", 200004), BankBuffer("M-Bus buffer 1", 2048),
                   BankBuffer("M-Bus buffer 2", 200004), BankBuffer("M-Bus buffer 3", 400004)} {}

BankBuffer& ParameterImage::buffer(BufferId id) {
  // The const overload does the lookup. Casting its result back is sound here because *this is not
  // const.
  return const_cast<BankBuffer&>(static_cast<const ParameterImage&>(*this).buffer(id));
}

const BankBuffer& ParameterImage::buffer(BufferId id) const {
  switch (id) {
    case BufferId::A: return Bank_Buffer_A;
    case BufferId::B: return Bank_Buffer_B;
    case BufferId::C: return Bank_Buffer_C;
    case BufferId::D: return Bank_Buffer_D;
    case BufferId::Type3: return Type3_Block;
    case BufferId::MBus0: return MBus_Buffers[0];
    case BufferId::MBus1: return MBus_Buffers[1];
    case BufferId::MBus2: return MBus_Buffers[2];
    case BufferId::MBus3: return MBus_Buffers[3];
  }
  // This line is reached only for a BufferId outside the listed values, and such an id gets
  // Bank_Buffer_A.
  return Bank_Buffer_A;
}

void ParameterImage::reset_buffers() {
  Bank_Buffer_A.reset();
  Bank_Buffer_B.reset();
  Bank_Buffer_C.reset();
  Bank_Buffer_D.reset();
  Type3_Block.reset();
  // All four M-Bus buffers are cleared along with the bank buffers and the type-3 block.
  for (auto& b : MBus_Buffers) b.reset();
}

}  // namespace gs::image
