! Prints the golden table of Fortran edit-descriptor results for tests/common/test_fortran_format.cpp.
! Every case is written through a real formatted WRITE (or read through a real formatted READ)
! and the exact result is printed as one C++ table row. Run it through tools/gen_fortran_table.sh.
module oracle
  implicit none
  integer, parameter :: u = 10
  character(len=*), parameter :: tmpname = 'fortran_fields.tmp'
contains

  ! Opens the scratch output file that the next WRITE goes to.
  subroutine begin()
    open(u, file=tmpname, status='replace', form='formatted', action='write')
  end subroutine

  ! Closes the output file and returns its bytes, without the final record end.
  subroutine fetch(text, n)
    character(len=8000), intent(out) :: text
    integer, intent(out) :: n
    close(u)
    open(u + 1, file=tmpname, access='stream', form='unformatted', status='old', action='read')
    inquire(u + 1, size=n)
    text = ' '
    if (n > 0) read(u + 1) text(1:n)
    close(u + 1, status='delete')
    if (n > 0) then
      if (text(n:n) == achar(10)) n = n - 1
    end if
  end subroutine

  ! Writes s as a C++ string literal.
  subroutine cstr(s)
    character(len=*), intent(in) :: s
    integer :: k
    write(*, '(A)', advance='no') '"'
    do k = 1, len(s)
      select case (s(k:k))
      case ('"')
        write(*, '(A)', advance='no') '\"'
      case ('\')
        write(*, '(A)', advance='no') '\\'
      case (achar(10))
        write(*, '(A)', advance='no') '\n'
      case default
        write(*, '(A)', advance='no') s(k:k)
      end select
    end do
    write(*, '(A)', advance='no') '"'
  end subroutine

  subroutine row(fmt, kind, hex)
    character(len=*), intent(in) :: fmt, kind, hex
    character(len=8000) :: text
    integer :: n
    call fetch(text, n)
    write(*, '(A)', advance='no') '    {'
    call cstr(fmt)
    write(*, '(4A)', advance='no') ", '", kind, "', 0x", hex
    write(*, '(A)', advance='no') 'ull, '
    call cstr(text(1:n))
    write(*, '(A)') '},'
  end subroutine

  ! One real(4) value through one format.
  subroutine cf(fmt, x)
    character(len=*), intent(in) :: fmt
    real(4), intent(in) :: x
    character(len=8) :: hex
    call begin()
    write(u, fmt) x
    write(hex, '(Z8.8)') transfer(x, 0_4)
    call row(fmt, 'f', hex)
  end subroutine

  ! One real(8) value through one format.
  subroutine cd(fmt, x)
    character(len=*), intent(in) :: fmt
    real(8), intent(in) :: x
    character(len=16) :: hex
    call begin()
    write(u, fmt) x
    write(hex, '(Z16.16)') transfer(x, 0_8)
    call row(fmt, 'd', hex)
  end subroutine

  ! One integer value through one format.
  subroutine ci(fmt, i)
    character(len=*), intent(in) :: fmt
    integer(8), intent(in) :: i
    character(len=16) :: hex
    call begin()
    write(u, fmt) i
    write(hex, '(Z16.16)') i
    call row(fmt, 'i', hex)
  end subroutine

  ! Ends a multi-value case: the format, the values as C++ source, and what Fortran wrote.
  subroutine done(fmt, values)
    character(len=*), intent(in) :: fmt, values
    character(len=8000) :: text
    integer :: n
    call fetch(text, n)
    write(*, '(A)', advance='no') '    {'
    call cstr(fmt)
    write(*, '(3A)', advance='no') ', {', values, '}, '
    call cstr(text(1:n))
    write(*, '(A)') '},'
  end subroutine

  ! One field read into a real(4): the format, the record, and the bits read (or an error).
  subroutine rf(fmt, rec)
    character(len=*), intent(in) :: fmt, rec
    real(4) :: x
    integer :: ios
    character(len=8) :: hex
    x = -7.0
    read(rec, fmt, iostat=ios) x
    write(hex, '(Z8.8)') transfer(x, 0_4)
    write(*, '(A)', advance='no') '    {'
    call cstr(fmt)
    write(*, '(A)', advance='no') ', '
    call cstr(rec)
    if (ios == 0) then
      write(*, '(3A)') ", 'f', true, 0x", hex, 'ull},'
    else
      write(*, '(A)') ", 'f', false, 0},"
    end if
  end subroutine

  ! One field read into an integer(4).
  subroutine ri(fmt, rec)
    character(len=*), intent(in) :: fmt, rec
    integer(4) :: i
    integer :: ios
    character(len=8) :: hex
    i = -7
    read(rec, fmt, iostat=ios) i
    write(hex, '(Z8.8)') i
    write(*, '(A)', advance='no') '    {'
    call cstr(fmt)
    write(*, '(A)', advance='no') ', '
    call cstr(rec)
    if (ios == 0) then
      write(*, '(3A)') ", 'i', true, 0x", hex, 'ull},'
    else
      write(*, '(A)') ", 'i', false, 0},"
    end if
  end subroutine

  ! Writes `text` ('|' marks a line end) as a file of records and reads n values from it with
  ! `fmt` ('*' for a list-directed read) into real(4) (kind 'f') or integer(4) (kind 'i')
  ! elements that start as -7. Prints the format, the text, the status and the elements.
  subroutine rm(fmt, text, kind, n)
    character(len=*), intent(in) :: fmt, text, kind
    integer, intent(in) :: n
    real(4) :: x(n)
    integer(4) :: iv(n)
    integer :: ios, k, st
    character(len=len(text)) :: raw
    character(len=8) :: hex
    raw = text
    do k = 1, len(raw)
      if (raw(k:k) == '|') raw(k:k) = achar(10)
    end do
    open(u, file=tmpname, access='stream', form='unformatted', status='replace', action='write')
    write(u) raw
    close(u)
    x = -7.0
    iv = -7
    open(u, file=tmpname, status='old', form='formatted', action='read')
    if (kind == 'f') then
      if (fmt == '*') then
        read(u, *, iostat=ios) x
      else
        read(u, fmt, iostat=ios) x
      end if
    else
      if (fmt == '*') then
        read(u, *, iostat=ios) iv
      else
        read(u, fmt, iostat=ios) iv
      end if
    end if
    close(u, status='delete')
    st = 0
    if (ios < 0) st = -1
    if (ios > 0) st = 1
    write(*, '(A)', advance='no') '    {'
    call cstr(fmt)
    write(*, '(A)', advance='no') ', '
    call cstr(raw)
    write(*, '(3A,I0,A,I0,A)', advance='no') ", '", kind, "', ", n, ', ', st, ', {'
    do k = 1, n
      if (kind == 'f') then
        write(hex, '(Z8.8)') transfer(x(k), 0_4)
      else
        write(hex, '(Z8.8)') iv(k)
      end if
      if (k > 1) write(*, '(A)', advance='no') ', '
      write(*, '(3A)', advance='no') '0x', hex, 'u'
    end do
    write(*, '(A)') '}},'
  end subroutine
end module

program fortran_fields
  use oracle
  use, intrinsic :: ieee_arithmetic
  use, intrinsic :: iso_fortran_env, only: compiler_version
  implicit none
  character(len=200) :: f
  real(4) :: pinf, ninf, qnan, tiny4, huge4, sub4
  real(8) :: nzero
  real(4) :: fv(30)
  real(8) :: dv(30)
  character(len=16) :: gf(8)
  integer :: k, j
  real(4) :: x4
  real(8) :: x8

  pinf = ieee_value(pinf, ieee_positive_inf)
  ninf = ieee_value(ninf, ieee_negative_inf)
  qnan = ieee_value(qnan, ieee_quiet_nan)
  tiny4 = tiny(1.0_4)
  huge4 = huge(1.0_4)
  sub4 = tiny4 / 8.0
  nzero = -0.0d0

  write(*, '(A)') '// Generated by tools/gen_fortran_table.sh from tools/fortran_fields.f90; do not edit.'
  write(*, '(A)') '// Compiler: ' // compiler_version()
  write(*, '(A)') ''
  write(*, '(A)') '// Single fields: format, kind of value (f float, d double, i integer), its bits, text.'
  write(*, '(A)') 'const FieldCase kFieldCases[] = {'

  ! Iw
  call ci('(I5)', 0_8)
  call ci('(I5)', -1234_8)
  call ci('(I5)', 12345_8)
  call ci('(I4)', 12345_8)
  call ci('(I4)', -1234_8)
  call ci('(I1)', 0_8)
  call ci('(I1)', -1_8)
  call ci('(I2)', -1_8)
  call ci('(I0)', -42_8)
  call ci('(I0)', 0_8)
  call ci('(I5.3)', 7_8)
  call ci('(I5.3)', -7_8)
  call ci('(I3.0)', 0_8)
  call ci('(I0.0)', 0_8)
  call ci('(I0.0)', 5_8)
  call ci('(I0.25)', -7_8)
  call ci('(I6.6)', 42_8)
  call ci('(I20)', -9223372036854775807_8 - 1_8)
  call ci('(I11)', 2147483647_8)

  ! Fw.d: rounding on the exact binary value, ties, carries into a new digit
  call cf('(F7.4)', 9.99995)
  call cd('(F7.4)', 9.99995d0)
  call cf('(F7.4)', 9.99994)
  call cd('(F6.4)', 9.99995d0)
  call cd('(F5.2)', 0.125d0)
  call cd('(F5.2)', 0.375d0)
  call cd('(F5.2)', 0.625d0)
  call cd('(F3.0)', 2.5d0)
  call cd('(F3.0)', 3.5d0)
  call cd('(F3.0)', 0.5d0)
  call cd('(F3.0)', 1.5d0)
  call cd('(F4.1)', 0.05d0)
  call cf('(F4.1)', 0.05)
  call cf('(F4.1)', 0.25)
  call cf('(F4.1)', 0.35)
  call cd('(F5.1)', 99.95d0)
  call cf('(F5.1)', 99.95)
  call cd('(F5.2)', 0.0d0)
  call cd('(F5.2)', nzero)
  call cd('(F5.2)', -0.001d0)
  call cd('(F5.2)', -0.005d0)
  call cd('(F5.2)', -0.006d0)
  call cd('(F3.0)', 0.0d0)
  call cd('(F3.0)', nzero)
  call cd('(F2.0)', 0.4d0)
  call cd('(F1.0)', 0.4d0)
  call cd('(F2.0)', -0.4d0)
  call cd('(F3.2)', 0.5d0)
  call cd('(F4.2)', 0.5d0)
  call cd('(F4.2)', -0.5d0)
  call cd('(F3.2)', -0.5d0)
  call cd('(F5.1)', -12.5d0)
  call cd('(F5.1)', -123.5d0)
  call cd('(F5.0)', 123456.0d0)
  call cd('(F5.0)', 12345.0d0)
  call cd('(F5.0)', -1234.0d0)
  call cf('(F10.3)', 1.0e30)
  call cf('(F15.2)', 1.0e10)
  call cf('(F20.15)', 0.1)
  call cd('(F20.15)', 0.1d0)
  call cf('(F10.3)', 1.0e-5)
  call cf('(F10.3)', -1.0e-5)
  call cf('(F12.4)', -3.14159)
  call cf('(F9.4)', 1.23456789e-2)
  call cd('(F0.2)', 0.5d0)
  call cd('(F0.2)', -12.345d0)
  call cd('(F0.0)', 7.0d0)
  call cd('(F0.3)', 0.0d0)
  call cd('(F8.0)', 1.0d6)
  call cd('(F40.1)', 1.0d35)
  call cd('(F60.3)', 1.0d300)
  call cf('(F10.4)', tiny4)

  ! Ew.d, Dw.d, kPEw.d and Ew.dEe
  call cd('(E12.5)', 1.0d0)
  call cd('(E12.5)', 0.0d0)
  call cd('(E12.5)', nzero)
  call cd('(E12.5)', -1.5d0)
  call cd('(E10.3)', -1.5d0)
  call cd('(E9.3)', -1.5d0)
  call cd('(E8.3)', -1.5d0)
  call cd('(E10.5)', 1.0d0)
  call cd('(E9.5)', 1.0d0)
  call cd('(E12.5)', 0.999995d0)
  call cd('(E12.5)', 0.9999949d0)
  call cd('(E12.5)', 9.999995d0)
  call cd('(E12.5)', 1.0d100)
  call cd('(E12.5)', 9.999996d99)
  call cd('(E12.5)', 1.0d-100)
  call cd('(E12.5)', 1.0d-99)
  call cd('(E12.5)', -1.5d-300)
  call cd('(E12.5)', 1.7976931348623157d308)
  call cd('(E12.5)', 4.9406564584124654d-324)
  call cf('(E12.5)', tiny4)
  call cf('(E12.5)', sub4)
  call cf('(E14.7)', huge4)
  call cf('(E15.7)', 0.1)
  call cd('(E12.3)', 0.125d0)
  call cd('(E12.3)', 0.1255d0)
  call cd('(E12.5E3)', 1.0d5)
  call cd('(E12.5E3)', 1.0d-200)
  call cd('(E11.4E1)', 1.0d10)
  call cd('(E10.3E1)', 1.0d9)
  call cd('(E12.4E4)', 1.0d0)
  call cd('(D12.5)', 1.0d5)
  call cd('(D12.5)', 1.0d150)
  call cd('(1PE12.5)', 1.0d0)
  call cd('(1PE12.5)', 0.0d0)
  call cd('(1PE12.5)', nzero)
  call cd('(1PE12.5)', 0.999995d0)
  call cd('(1PE12.5)', 9.999995d0)
  call cd('(1PE12.5)', 9.9999949d0)
  call cd('(1PE12.5)', 12345.678d0)
  call cd('(1PE12.5)', -1.0d-100)
  call cd('(1PE12.5)', 1.0d100)
  call cd('(1PE12.5)', 9.99999d99)
  call cd('(1PE11.5)', 1.0d0)
  call cd('(1PE10.5)', -1.0d0)
  call cd('(2PE12.5)', 12345.678d0)
  call cd('(3PE12.3)', 12345.678d0)
  call cd('(-1PE12.5)', 12345.678d0)
  call cd('(-2PE12.5)', 0.5d0)
  call cd('(1PD13.5)', -2.5d-3)
  call cf('(1PE15.7)', 0.1)
  call cf('(1PE15.7)', 123456.789)
  call cf('(1PE15.7)', -3.4e-38)
  call cf('(1PE12.5)', sub4 / 4096.0)

  ! Inf and NaN
  call cf('(F2.0)', pinf)
  call cf('(F3.0)', pinf)
  call cf('(F3.0)', ninf)
  call cf('(F4.0)', ninf)
  call cf('(F7.1)', pinf)
  call cf('(F8.1)', pinf)
  call cf('(F8.1)', ninf)
  call cf('(F9.1)', ninf)
  call cf('(F12.4)', ninf)
  call cf('(E12.5)', pinf)
  call cf('(1PG12.5)', ninf)
  call cf('(F2.0)', qnan)
  call cf('(F5.1)', qnan)
  call cf('(E12.5)', qnan)

  ! Gw.d: the switch between the fixed and the exponent forms at both ends, with and without 1P
  gf(1) = '(G12.5)'
  gf(2) = '(1PG12.5)'
  gf(3) = '(G10.3)'
  gf(4) = '(1PG10.3)'
  gf(5) = '(G13.6)'
  gf(6) = '(G11.4)'
  gf(7) = '(G15.7)'
  gf(8) = '(1PG15.7)'
  dv(1) = 0.0d0
  dv(2) = nzero
  dv(3) = 0.1d0
  dv(4) = 0.0999995d0
  dv(5) = 0.09999949d0
  dv(6) = 0.099999d0
  dv(7) = 1.0d0
  dv(8) = 9.99995d0
  dv(9) = 99999.4d0
  dv(10) = 99999.5d0
  dv(11) = 100000.0d0
  dv(12) = 0.999995d0
  dv(13) = 1.0d-5
  dv(14) = 12345.6d0
  dv(15) = -0.5d0
  dv(16) = 1.0d100
  dv(17) = -1.0d-100
  dv(18) = 999.5d0
  dv(19) = 0.0005d0
  dv(20) = -123.456d0
  dv(21) = 0.125d0
  dv(22) = 9999995.0d0
  dv(23) = 0.09999995d0
  dv(24) = 0.0999999995d0
  do j = 1, 8
    do k = 1, 24
      call cd(trim(gf(j)), dv(k))
    end do
  end do
  fv(1) = 0.999995
  fv(2) = 0.1
  fv(3) = 0.0999995
  fv(4) = 99999.5
  fv(5) = 1.0e-5
  fv(6) = 3.0e38
  fv(7) = 1.5
  fv(8) = -2.75e-3
  do j = 1, 8
    do k = 1, 8
      call cf(trim(gf(j)), fv(k))
    end do
  end do
  ! Values at the decade bounds of G, 10^j * (1 - 0.5 / 10^d), and one ulp either side.
  do k = 1, 8
    write(gf(1), '(A,I0,A,I0,A)') '(G', k + 8, '.', k, ')'
    do j = -2, k + 1
      x4 = real(10.0d0**j * (1.0d0 - 0.5d0 * 10.0d0**(-k)), 4)
      call cf(trim(gf(1)), nearest(x4, -1.0))
      call cf(trim(gf(1)), x4)
      call cf(trim(gf(1)), nearest(x4, 1.0))
      x8 = 10.0d0**j * (1.0d0 - 0.5d0 * 10.0d0**(-k))
      call cd(trim(gf(1)), nearest(x8, -1.0d0))
      call cd(trim(gf(1)), x8)
      call cd(trim(gf(1)), nearest(x8, 1.0d0))
    end do
  end do
  call cd('(G9.5)', 1.0d0)
  call cd('(G10.5)', -1.0d0)
  call cd('(G8.5)', 1.0d0)
  call cd('(G12.5E3)', 1.0d0)
  call cd('(G12.5E3)', 1.0d10)
  call cd('(G12.5E1)', 1.0d10)
  call cd('(1PG11.5)', -1.0d10)

  write(*, '(A)') '};'
  write(*, '(A)') ''
  write(*, '(A)') '// Whole records: format, the values written, the text (lines separated by \n).'
  write(*, '(A)') 'const RecordCase kRecordCases[] = {'

  f = '(I3,2(1X,F5.1))'
  call begin(); write(u, f) 12, 1.5, 2.25; call done(trim(f), '12, 1.5f, 2.25f')
  f = '(3F6.2)'
  call begin(); write(u, f) 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0
  call done(trim(f), '1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f')
  f = '(I3,2(1X,I2))'
  call begin(); write(u, f) 1, 2, 3, 4, 5, 6, 7, 8; call done(trim(f), '1, 2, 3, 4, 5, 6, 7, 8')
  f = '(I4,(I3,2(I2)))'
  call begin(); write(u, f) 1, 2, 3, 4, 5, 6, 7, 8, 9, 10; call done(trim(f), '1, 2, 3, 4, 5, 6, 7, 8, 9, 10')
  f = '(I2,2(I3,"|"),3(I4,2(I2)),"end")'
  call begin(); write(u, f) (k, k = 1, 20); call done(trim(f), &
      '1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20')
  f = '(1X,"N=",I3,2(/,2X,I4,3(1X,F4.1)))'
  call begin(); write(u, f) 3, 1, 1.5, 2.5, 3.5, 2, 4.5, 5.5, 6.5
  call done(trim(f), '3, 1, 1.5f, 2.5f, 3.5f, 2, 4.5f, 5.5f, 6.5f')
  f = '(1P,E12.5,E12.5,G12.5,G12.5)'
  call begin(); write(u, f) 1.5d0, 2.5d0, 3.5d0, 1.0d10
  call done(trim(f), '1.5, 2.5, 3.5, 1.0e10')
  f = '(1P,E10.3,F8.3,0P,F8.3,E10.3)'
  call begin(); write(u, f) 1.5d0, 1.5d0, 1.5d0, 1.5d0
  call done(trim(f), '1.5, 1.5, 1.5, 1.5')
  f = '(1PE12.5,0PE12.5)'
  call begin(); write(u, f) 1.5d0, 1.5d0; call done(trim(f), '1.5, 1.5')
  f = '(E12.5,1P,(E12.5))'
  call begin(); write(u, f) 1.5d0, 2.5d0, 3.5d0; call done(trim(f), '1.5, 2.5, 3.5')
  f = '(1P,2G12.5,/,3G12.5)'
  call begin(); write(u, f) 0.5d0, 1.0d-3, 5.0d5, 1.0d6, 12.5d0
  call done(trim(f), '0.5, 1.0e-3, 5.0e5, 1.0e6, 12.5')
  f = '(''X='',I3,'' Y='',F6.2)'
  call begin(); write(u, f) 5, 2.5; call done(trim(f), '5, 2.5f')
  f = '(''it''''s'',I2,"say ""hi""")'
  call begin(); write(u, f) 7; call done(trim(f), '7')
  f = '(I3,/,I3)'
  call begin(); write(u, f) 1, 2; call done(trim(f), '1, 2')
  f = '(I3//I3)'
  call begin(); write(u, f) 1, 2; call done(trim(f), '1, 2')
  f = '(I3,/)'
  call begin(); write(u, f) 1; call done(trim(f), '1')
  f = '(/,I3)'
  call begin(); write(u, f) 1; call done(trim(f), '1')
  f = '(I3,3/,I3)'
  call begin(); write(u, f) 1, 2; call done(trim(f), '1, 2')
  f = '(I3,5X,I3)'
  call begin(); write(u, f) 1, 2; call done(trim(f), '1, 2')
  f = '(I3,5X)'
  call begin(); write(u, f) 1; call done(trim(f), '1')
  f = '(5X,I3)'
  call begin(); write(u, f) 1; call done(trim(f), '1')
  f = '(I3,"A",I3,"B")'
  call begin(); write(u, f) 1; call done(trim(f), '1')
  f = '(I3,:,"A",I3)'
  call begin(); write(u, f) 1; call done(trim(f), '1')
  f = '(2(I2,"|"))'
  call begin(); write(u, f) 1, 2, 3; call done(trim(f), '1, 2, 3')
  f = '(I3,T10,I3,TL6,I2)'
  call begin(); write(u, f) 1, 2, 3; call done(trim(f), '1, 2, 3')
  f = '(I3,TR4,I3,T2,"ab")'
  call begin(); write(u, f) 1, 2; call done(trim(f), '1, 2')
  f = '(A,A5,A2,1X,A)'
  call begin(); write(u, f) 'abc', 'abc', 'abc', 'x y '; call done(trim(f), '"abc", "abc", "abc", "x y "')
  f = '(5HHELLO,I3)'
  call begin(); write(u, f) 1; call done(trim(f), '1')
  f = '(I5,I5,1P,E15.7,3(1X,E15.7),1X,I3)'
  call begin(); write(u, f) 12, 3, 1.25, -3.5e-4, 1.0e3, 7.0e-41, 2
  call done(trim(f), '12, 3, 1.25f, -3.5e-4f, 1.0e3f, 7.0e-41f, 2')
  f = '(I3,3(1X,I4),1X,1P,E12.5,7(1X,E12.5),3(1X,I4),1X,I3,1X,I5,1X,I6,1X,E12.5)'
  call begin(); write(u, f) 1, 10, 20, 3, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 11, 21, 4, 2, 17, 5, 99.5
  call done(trim(f), '1, 10, 20, 3, 0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 11, 21, 4, 2, 17, 5, 99.5f')
  f = '(1X,"PERIOD",I3,", STEP",I3,":",I6," CELLS HAD ERRORS >",F9.4,"%",/,3X,"MAXIMUM ERROR = ",F9.4,'// &
      '"% IN ROW",I5," COL",I5," LAYER",I5)'
  call begin(); write(u, f) 1, 2, 35, 0.1, 12.34567, 10, 20, 3
  call done(trim(f), '1, 2, 35, 0.1f, 12.34567f, 10, 20, 3')
  f = '(1X,1P,G12.5,9(1X,G12.5))'
  call begin(); write(u, f) 1.0e-6, 0.05, 0.1, 1.5, 99999.0, 1.0e5, 1.0e6, -3.25e-2, 0.0, 7.0e20, 12.0, 3.0
  call done(trim(f), '1.0e-6f, 0.05f, 0.1f, 1.5f, 99999.0f, 1.0e5f, 1.0e6f, -3.25e-2f, 0.0f, 7.0e20f, 12.0f, 3.0f')
  f = '(SP,I4,F6.2,E12.4,G12.4,G12.4,SS,I3,F5.1,S,I3)'
  call begin(); write(u, f) 5, 1.5d0, 2.5d0, 3.5d0, 3.5d10, 6, 1.5d0, 7
  call done(trim(f), '5, 1.5, 2.5, 3.5, 3.5e10, 6, 1.5, 7')
  f = '(G5.2,G6.1,1X,G3.1)'
  call begin(); write(u, f) 12, 'ab', -123; call done(trim(f), '12, "ab", -123')
  f = '(I2,2X,A)'
  call begin(); write(u, f) 1, ''; call done(trim(f), '1, ""')
  f = '(20I4)'
  call begin(); write(u, f) (k, k = 85, 99); call done(trim(f), &
      '85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99')
  f = '("0",I3,1X,10(1X,F6.2))'
  call begin(); write(u, f) 1, 1.0, -2.0, 3.125, 4.0; call done(trim(f), '1, 1.0f, -2.0f, 3.125f, 4.0f')
  f = '(1X,"TIME AT BEGINNING OF SIMULATION = ",E14.6)'
  call begin(); write(u, f) 0.0; call done(trim(f), '0.0f')
  f = '("only text")'
  call begin(); write(u, f); call done(trim(f), '')
  f = '(I3,"x")'
  call begin(); write(u, f); call done(trim(f), '')
  f = '(1X,2(I3,:,","))'
  call begin(); write(u, f) 1, 2, 3; call done(trim(f), '1, 2, 3')
  write(*, '(A)') '};'

  write(*, '(A)') ''
  write(*, '(A)') '// Single fields read: format, record, kind of target, whether the read succeeds, bits read.'
  write(*, '(A)') 'const ReadCase kReadCases[] = {'
  call rf('(F5.1)', '  1.5')
  call rf('(F5.1)', '   15')
  call rf('(F5.2)', '12345')
  call rf('(F5.0)', '12345')
  call rf('(F8.3)', '    -125')
  call rf('(F8.3)', ' - 1 2 5')
  call rf('(BZ,F8.3)', ' - 1 2 5')
  call rf('(BZ,F5.1)', '1.5  ')
  call rf('(F5.1)', '1.5  ')
  call rf('(F5.1)', '     ')
  call rf('(F5.1)', '')
  call rf('(F10.0)', '1.5E3')
  call rf('(F10.0)', '1.5e3')
  call rf('(F10.0)', '1.5D3')
  call rf('(F10.0)', '1.5d-3')
  call rf('(F10.0)', '1.5+3')
  call rf('(F10.0)', '1.5-3')
  call rf('(F10.2)', '15E3')
  call rf('(F10.2)', '15+3')
  call rf('(F10.0)', '1.0E 5')
  call rf('(BZ,F10.0)', '1.0E 5')
  call rf('(BZ,F10.0)', '1.0E5')
  call rf('(E10.3)', ' 0.125E+02')
  call rf('(G10.3)', ' 0.125E+02')
  call rf('(D10.3)', ' 0.125D+02')
  call rf('(E10.3)', '    125')
  call rf('(F12.0)', '0.1')
  call rf('(F30.0)', '1.000000059604644775390625')
  call rf('(F30.0)', '1.000000059604644775390626')
  call rf('(F30.0)', '1.0000000596046447753906249')
  call rf('(F30.0)', '3.4028235E38')
  call rf('(F30.0)', '3.40282357E38')
  call rf('(F30.0)', '1.401298464324817E-45')
  call rf('(F30.0)', '7.0E-46')
  call rf('(F30.0)', '1.0E-50')
  call rf('(F30.0)', '-0.0')
  call rf('(F5.0)', '+1.')
  call rf('(F5.0)', '.5')
  call rf('(F5.0)', '-.5')
  call rf('(F5.0)', '1.5.5')
  call rf('(F5.0)', 'abc')
  call rf('(F5.0)', '1.5x')
  call rf('(F5.0)', '1E')
  call rf('(F5.0)', '--1')
  call rf('(F5.0)', '1,5')
  call rf('(F5.0)', '-')
  call rf('(F5.0)', '.')
  call rf('(F5.0)', '-.')
  call rf('(F5.0)', 'E5')
  call rf('(F5.0)', '1.5E+')
  call rf('(F8.0)', ' 1 . 5 ')
  call rf('(F8.0)', '1.5 E 3')
  call rf('(F8.0)', '1.5 +3')
  call rf('(F8.0)', '1.5Q3')
  call rf('(F8.0)', '1.5E3.0')
  call rf('(F8.2)', '-0000125')
  call rf('(F8.2)', '.0000125')
  call rf('(F40.0)', '0.00000000000000000000000000000000001234')
  call rf('(F40.0)', '123456789012345678901234567890123456789')
  call rf('(F12.0)', '1E39')
  call rf('(F12.0)', '1E-39')
  call rf('(F12.0)', '+1E+00038')
  call rf('(1P,F5.0)', '  1.5')
  call rf('(1P,F8.0)', '  1.5E1')
  call rf('(-2P,F5.0)', '  1.5')
  call rf('(F3.0)', '12345')
  call rf('(2X,F3.0)', '12345')
  call rf('(I5)', '  123')
  call ri('(I5)', '  -12')
  call ri('(I5)', '+12  ')
  call ri('(I5)', ' 1 2 ')
  call ri('(BZ,I5)', ' 1 2 ')
  call ri('(I5)', '     ')
  call ri('(I5)', '1.0  ')
  call ri('(I5)', '12a  ')
  call ri('(I10)', '2147483647')
  call ri('(I10)', '2147483648')
  call ri('(I11)', '-2147483648')
  call ri('(I11)', '-2147483649')
  call ri('(I5)', '  - 3')
  call ri('(I5)', '  -  ')
  call ri('(I3)', '12345')
  write(*, '(A)') '};'

  write(*, '(A)') ''
  write(*, '(A)') '// Whole reads from a file of lines: format (* list-directed), text, kind of the elements,'
  write(*, '(A)') '// count, status (0 ok, -1 end of file, 1 error), the elements (starting as -7).'
  write(*, '(A)') 'const ArrayReadCase kArrayReadCases[] = {'
  call rm('(3F5.1)', '  1.0  2.0  3.0|  4.0  5.0|  6.0|', 'f', 7)
  call rm('(3F5.1)', '  1.0  2.0  3.0|  4.0  5.0|', 'f', 7)
  call rm('(2(F4.1,1X),/,F4.1)', ' 1.0  2.0 |  3.0|', 'f', 3)
  call rm('(2(F4.1,1X),/,F4.1)', ' 1.0  2.0 |  3.0| 4.0  5.0 | 6.0|', 'f', 5)
  call rm('(F4.0,2(F3.0))', '   1 2 3|  4  5|  6  7|', 'f', 7)
  call rm('(F4.0,(F3.0,2(F2.0)))', '   1 2 3 4|  5 6 7|  8 9 1|', 'f', 9)
  call rm('(10F8.3)', '   1.500   2.250|', 'f', 5)
  call rm('(BZ,3F5.0)', '    1    2|', 'f', 3)
  call rm('(BZ,3F5.0)', '   1    2  |', 'f', 3)
  call rm('(5F5.2)', '  125 1000   -5|', 'f', 3)
  call rm('(T5,F3.0,TL6,F3.0,TR1,F2.0)', '123456789|', 'f', 3)
  call rm('(1X,F4.1,5X,F4.1)', 'x 1.5xxxxx 2.5|', 'f', 2)
  call rm('(3F5.1)', '  1.0  2.0  3.0|', 'f', 4)
  call rm('(3F5.1)', '  1.0  abc  3.0|', 'f', 3)
  call rm('(E10.3,D10.3,G10.3)', ' 0.125E+02 0.125D+02 0.125E+02|', 'f', 3)
  call rm('(2F6.0)', '1.5E+2  3.0-1|', 'f', 2)
  call rm('(20I4)', '  85  86  87|', 'i', 3)
  call rm('(3I3)', '  1  2  3|  4  5  6|  7|', 'i', 7)
  call rm('(I3,/,I3)', '  1  2|  3  4|', 'i', 2)
  call rm('(I3,//,I3)', '  1|  2|  3|', 'i', 2)
  call rm('(2I3)', '  1  2|  3|', 'i', 5)
  call rm('(10I4)', '  -1   2   x|', 'i', 3)
  call rm('*', '1 2 3', 'f', 3)
  call rm('*', '1,2,,4', 'f', 4)
  call rm('*', '1, 2 ,, 4,', 'f', 4)
  call rm('*', '3*1.5 2* 7', 'f', 6)
  call rm('*', '1 2 / 9', 'f', 4)
  call rm('*', '1|2|3|', 'f', 3)
  call rm('*', '1,|,2|', 'f', 3)
  call rm('*', '1|,2|', 'f', 3)
  call rm('*', ',1', 'f', 2)
  call rm('*', '1.5D2 -2.5e-1 .5 +3.', 'f', 4)
  call rm('*', '1 2', 'f', 3)
  call rm('*', '1 abc', 'f', 2)
  call rm('*', '  |   |1 2|', 'f', 2)
  call rm('*', '1'//achar(9)//'2 3', 'f', 3)
  call rm('*', '5*2', 'f', 3)
  call rm('*', '1 2 3 4 5|6', 'f', 3)
  call rm('*', '1 2 3', 'i', 3)
  call rm('*', '1,,3 2*9', 'i', 5)
  call rm('*', '1 2.5', 'i', 2)
  call rm('*', '1 +7 -8', 'i', 3)
  call rm('*', '2147483648', 'i', 1)
  call rm('*', '1/', 'i', 3)
  write(*, '(A)') '};'
end program
