<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>CameraView</name>
    <message>
        <source>拍照</source>
        <translation>사진</translation>
    </message>
</context>
<context>
    <name>EthernetInfoPage</name>
    <message>
        <source>以太网IP:</source>
        <translation>이더넷 IP:</translation>
    </message>
    <message>
        <source>网关:</source>
        <translation>게이트웨이:</translation>
    </message>
    <message>
        <source>子网掩码:</source>
        <translation>서브넷:</translation>
    </message>
    <message>
        <source>HTTP端口:</source>
        <translation>HTTP 포트:</translation>
    </message>
    <message>
        <source>FTP端口:</source>
        <translation>FTP 포트:</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
</context>
<context>
    <name>ItemButton</name>
    <message>
        <source>返回</source>
        <translation>뒤로</translation>
    </message>
</context>
<context>
    <name>MainItemView</name>
    <message>
        <source>工作模式设置</source>
        <translation>작업 모드 설정</translation>
    </message>
    <message>
        <source>数据链设置</source>
        <translation>데이터 링크 설정</translation>
    </message>
    <message>
        <source>系统配置</source>
        <translation>시스템 설정</translation>
    </message>
    <message>
        <source>以太网信息</source>
        <translation>이더넷 정보</translation>
    </message>
    <message>
        <source>主机状态</source>
        <translation>장비 상태</translation>
    </message>
</context>
<context>
    <name>MainPage</name>
    <message>
        <source>基准站</source>
        <translation>기준국</translation>
    </message>
    <message>
        <source>移动站</source>
        <translation>이동국</translation>
    </message>
    <message>
        <source>静态模式</source>
        <translation>정지</translation>
    </message>
    <message>
        <source>无数据链</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>手簿网络</source>
        <translation>블루투스</translation>
    </message>
    <message>
        <source>CSD</source>
        <translation>CSD</translation>
    </message>
    <message>
        <source>ETHERNET</source>
        <translation>이더넷</translation>
    </message>
    <message>
        <source>移动网络</source>
        <translation>모바일망</translation>
    </message>
    <message>
        <source>外置电台</source>
        <translation>외장 무선</translation>
    </message>
    <message>
        <source>内置电台</source>
        <translation>내장 무선</translation>
    </message>
    <message>
        <source>RTX</source>
        <translation>RTX</translation>
    </message>
    <message>
        <source>智能双发</source>
        <translation>이중 전송</translation>
    </message>
    <message>
        <source>无线网络</source>
        <translation>Wi-Fi</translation>
    </message>
    <message>
        <source>无效解</source>
        <translation>무효</translation>
    </message>
    <message>
        <source>基站&#x3000;</source>
        <translation>기준국</translation>
    </message>
    <message>
        <source>差分解</source>
        <translation>DGPS</translation>
    </message>
    <message>
        <source>固定解</source>
        <translation>고정해</translation>
    </message>
    <message>
        <source>浮点解</source>
        <translation>부동해</translation>
    </message>
    <message>
        <source>单点解</source>
        <translation>단독해</translation>
    </message>
    <message>
        <source>收敛解</source>
        <translation>수렴해</translation>
    </message>
    <message>
        <source>收敛中</source>
        <translation>수렴 중</translation>
    </message>
    <message>
        <source>北斗PPP</source>
        <translation>BDS PPP</translation>
    </message>
</context>
<context>
    <name>PositionPage</name>
    <message>
        <source>定位信息</source>
        <translation>위치 정보</translation>
    </message>
    <message>
        <source>经度:</source>
        <translation>경도:</translation>
    </message>
    <message>
        <source>东</source>
        <translation>동</translation>
    </message>
    <message>
        <source>西</source>
        <translation>서</translation>
    </message>
    <message>
        <source>纬度:</source>
        <translation>위도:</translation>
    </message>
    <message>
        <source>北</source>
        <translation>북</translation>
    </message>
    <message>
        <source>南</source>
        <translation>남</translation>
    </message>
    <message>
        <source>高程:</source>
        <translation>고도:</translation>
    </message>
    <message>
        <source>米</source>
        <translation>m</translation>
    </message>
    <message>
        <source>PDOP:</source>
        <translation>PDOP:</translation>
    </message>
</context>
<context>
    <name>StatusPage</name>
    <message>
        <source>外接电源</source>
        <translation>외부 전원</translation>
    </message>
    <message>
        <source>内置电池</source>
        <translation>배터리</translation>
    </message>
    <message>
        <source>外接电压</source>
        <translation>외부 전압</translation>
    </message>
    <message>
        <source>电池电压</source>
        <translation>배터리 전압</translation>
    </message>
    <message>
        <source>内部存储器</source>
        <translation>내부 저장소</translation>
    </message>
    <message>
        <source>已用</source>
        <translation>사용</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
</context>
<context>
    <name>SystemInfoPage</name>
    <message>
        <source>主机信息</source>
        <translation>장비 정보</translation>
    </message>
    <message>
        <source>机身号:</source>
        <translation>시리얼:</translation>
    </message>
    <message>
        <source>固件版本:</source>
        <translation>펌웨어:</translation>
    </message>
    <message>
        <source>OEM版本:</source>
        <translation>OEM 버전:</translation>
    </message>
    <message>
        <source>Wifi名称:</source>
        <translation>Wifi SSID:</translation>
    </message>
    <message>
        <source>Wifi IP:</source>
        <translation>Wifi IP:</translation>
    </message>
    <message>
        <source>GUI版本:</source>
        <translation>GUI 버전:</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>KV7N</source>
        <translation>KV7N</translation>
    </message>
</context>
</TS>
